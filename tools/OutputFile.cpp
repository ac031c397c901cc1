#include "tools/OutputFile.h"

#include "Tessel/Exceptions.h"
#include "tools/InputFile.h"
#include "tools/ToolErrors.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mxfxml {

class OutputFile::StreamSink : public Tessel::DataIO::DataSink {
public:
    explicit StreamSink(std::ostream& stream) : stream_(stream) {}

    void write(const std::uint8_t* bytes, std::size_t count) override {
        if (!stream_)
            TESSEL_THROW(Tessel::Exceptions::InvalidLength,
                         L"cannot write " << count << L" bytes: the output has failed");
        stream_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    }

private:
    std::ostream& stream_;
};

namespace {

// The permissions of a newly created file under the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates an empty file with a unique name beside `path` and returns its name.
std::string createTemporaryBeside(const std::string& path) {
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        throw FileError(path, systemErrorMessage("cannot create a temporary file beside it"));
    const bool madeReadable = ::fchmod(descriptor, newFileMode()) == 0;
    ::close(descriptor);
    if (!madeReadable) {
        const std::string message = systemErrorMessage("cannot set permissions");
        std::remove(name.data());
        throw FileError(path, message);
    }
    return name.data();
}

} // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (isStandardStream(path_)) {
        sink_ = std::make_unique<StreamSink>(std::cout);
        return;
    }
    temporaryPath_ = createTemporaryBeside(path_);
    file_.open(temporaryPath_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        const std::string message = systemErrorMessage("cannot open a temporary file beside it");
        std::remove(temporaryPath_.c_str());
        throw FileError(path_, message);
    }
    sink_ = std::make_unique<StreamSink>(file_);
}

OutputFile::~OutputFile() {
    if (!temporaryPath_.empty() && !committed_) {
        file_.close();
        std::remove(temporaryPath_.c_str());
    }
}

std::ostream& OutputFile::stream() {
    if (temporaryPath_.empty())
        return std::cout;
    return file_;
}

Tessel::DataIO::DataSink& OutputFile::sink() {
    return *sink_;
}

void OutputFile::commit() {
    TESSEL_ASSERT(!committed_);
    std::ostream& destination = stream();
    errno = 0;
    destination.flush();
    if (!destination)
        throw FileError(path_, systemErrorMessage("cannot write"));
    if (!temporaryPath_.empty()) {
        file_.close();
        if (!file_)
            throw FileError(path_, systemErrorMessage("cannot write"));
        if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
            throw FileError(path_, systemErrorMessage("cannot replace"));
    }
    committed_ = true;
}

} // namespace mxfxml
