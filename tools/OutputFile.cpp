/*
 * Gives a command one output, either standard output or a ReplacingFile, reachable as a stream and
 * as a byte sink. The sink writes through the stream, so both kinds of write share one buffer and
 * keep their order. Content for a file becomes final only through commit(), which must succeed at
 * most once.
 */
#include "tools/OutputFile.h"

#include "Tessel/DataIO/SinkStreamBuffer.h"
#include "Tessel/Exceptions.h"
#include "Tessel/MXF/ReplacingFile.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <iostream>
#include <system_error>

namespace mxfxml {

class OutputFile::StreamSink : public Tessel::DataIO::DataSink {
public:
    explicit StreamSink(OutputFile& output) : output_(output) {}

    void write(const std::uint8_t* bytes, std::size_t count) override {
        std::ostream& stream = output_.stream();
        stream.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        // A failed stream only records its state, so it is checked after each write to turn the
        // failure into an exception.
        if (!stream)
            output_.throwWriteFailure();
    }

private:
    OutputFile& output_;
};

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    // Created before the early return so that sink() also works for standard output. It looks the
    // stream up at each write, so fileStream_ may be set later.
    sink_ = std::make_unique<StreamSink>(*this);
    if (isStandardStream(path_))
        return;
    try {
        file_ = std::make_unique<Tessel::MXF::ReplacingFile>(path_);
    } catch (const std::system_error& error) {
        throw FileError(path_, "cannot write: " + error.code().message());
    }
    buffer_ = std::make_unique<Tessel::DataIO::SinkStreamBuffer>(*file_);
    fileStream_ = std::make_unique<std::ostream>(buffer_.get());
}

// Members are destroyed in reverse order: the stream before its buffer, and the buffer before the
// file it writes to.
OutputFile::~OutputFile() = default;

std::ostream& OutputFile::stream() {
    return fileStream_ ? *fileStream_ : std::cout;
}

Tessel::DataIO::DataSink& OutputFile::sink() {
    return *sink_;
}

void OutputFile::throwWriteFailure() const {
    throw FileError(path_, buffer_ && !buffer_->failure().empty()
                               ? "cannot write: " + buffer_->failure()
                               : systemErrorMessage("cannot write"));
}

void OutputFile::throwIfFailed() const {
    const std::ostream& destination = fileStream_ ? *fileStream_ : std::cout;
    if (!destination)
        throwWriteFailure();
}

void OutputFile::commit() {
    TESSEL_ASSERT(!committed_);
    std::ostream& destination = stream();
    // Clears a stale error, since throwWriteFailure() may take its reason from errno.
    errno = 0;
    // Buffered bytes must reach the file before file_->commit() puts it in place.
    destination.flush();
    if (!destination)
        throwWriteFailure();
    if (file_) {
        try {
            file_->commit();
        } catch (const std::system_error& error) {
            throw FileError(path_, "cannot write: " + error.code().message());
        }
    }
    committed_ = true;
}

} // namespace mxfxml
