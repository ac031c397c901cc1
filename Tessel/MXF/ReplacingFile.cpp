/*
 * Collects output in a temporary file next to the target and renames it into place on commit. An
 * object destroyed before commit closes and deletes its temporary file.
 */
#include "Tessel/MXF/ReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Tessel::MXF {

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    // O_EXCL refuses a name that already exists, and only that error leads to another try. For
    // target "a.mxf" and process 4711 the first name is "a.mxf.tmp-4711-0"; the counter is shared
    // by all instances in the process.
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        path_ = target_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (descriptor_ < 0)
        fail(errno);
}

ReplacingFile::~ReplacingFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        ::unlink(path_.c_str());
    }
}

void ReplacingFile::write(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const auto written = ::write(descriptor_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail(errno);
        // The system may take fewer bytes than asked: if 4096 of 10000 are written, the loop
        // continues with the remaining 5904.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void ReplacingFile::commit() {
    // Clearing the member first keeps the destructor from closing the descriptor again or
    // unlinking the path.
    const int descriptor = std::exchange(descriptor_, -1);
    int error = 0;
    // The data must reach the disk before the rename. The first error is the one kept, and the
    // file is closed even after a failed flush.
    if (::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(path_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error == 0)
        return;
    ::unlink(path_.c_str());
    fail(error);
}

void ReplacingFile::fail(int error) const {
    throw std::system_error(error, std::generic_category(), "cannot write '" + target_ + "'");
}

} // namespace Tessel::MXF
