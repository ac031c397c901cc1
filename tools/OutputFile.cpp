#include "tools/OutputFile.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MXF/ReplacingFile.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <iostream>
#include <streambuf>
#include <system_error>
#include <vector>

namespace mxfxml {

// A buffer in front of the temporary file; keeps the reason of a failed write, which
// the stream itself only records as a failure.
class OutputFile::FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(Tessel::MXF::ReplacingFile& file) : file_(file), buffer_(1 << 16) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    const std::string& failure() const { return failure_; }

protected:
    int_type overflow(int_type character) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    // Writes what the buffer holds to the file; false once a write has failed.
    bool drain() {
        if (!failure_.empty())
            return false;
        try {
            file_.write(reinterpret_cast<const std::uint8_t*>(pbase()),
                        static_cast<std::size_t>(pptr() - pbase()));
        } catch (const std::system_error& error) {
            failure_ = error.code().message();
            return false;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    Tessel::MXF::ReplacingFile& file_;
    std::vector<char> buffer_;
    std::string failure_;
};

class OutputFile::StreamSink : public Tessel::DataIO::DataSink {
public:
    explicit StreamSink(OutputFile& output) : output_(output) {}

    void write(const std::uint8_t* bytes, std::size_t count) override {
        std::ostream& stream = output_.stream();
        stream.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        if (!stream)
            output_.throwWriteFailure();
    }

private:
    OutputFile& output_;
};

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    sink_ = std::make_unique<StreamSink>(*this);
    if (isStandardStream(path_))
        return;
    try {
        file_ = std::make_unique<Tessel::MXF::ReplacingFile>(path_);
    } catch (const std::system_error& error) {
        throw FileError(path_, "cannot write: " + error.code().message());
    }
    buffer_ = std::make_unique<FileBuffer>(*file_);
    fileStream_ = std::make_unique<std::ostream>(buffer_.get());
}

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
    errno = 0;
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
