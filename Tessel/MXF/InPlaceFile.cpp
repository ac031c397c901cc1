/*
 * Overwrites ranges of an existing file through a single descriptor. The constructor opens the
 * file and checks its type and size, writeAt may then be called repeatedly, and sync ends the work
 * by flushing and closing. After sync the descriptor is -1, so a further writeAt fails its
 * assertion and the destructor has nothing to close.
 */
#include "Tessel/MXF/InPlaceFile.h"

#include "Tessel/Exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Tessel::MXF {

InPlaceFile::InPlaceFile(std::string path, std::uint64_t expectedSize)
    : path_(std::move(path)), size_(expectedSize) {
    // Without O_CREAT or O_TRUNC a missing file is an error and existing bytes stay. O_NONBLOCK
    // keeps the open from hanging on a FIFO before the type check below.
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0)
        fail(errno);
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        fail(errno);
    if (!S_ISREG(status.st_mode))
        fail(EINVAL);
    if (static_cast<std::uint64_t>(status.st_size) != expectedSize)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot write '" + path_ + "': it changed size (" +
                                    std::to_string(status.st_size) + " bytes, expected " +
                                    std::to_string(expectedSize) + ")");
}

InPlaceFile::~InPlaceFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void InPlaceFile::writeAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count) {
    // Written as a subtraction so that a huge count cannot overflow: with size 100 and offset 90,
    // 10 bytes pass and 11 do not.
    TESSEL_ASSERT(descriptor_ >= 0 && offset <= size_ && count <= size_ - offset);
    while (count > 0) {
        const auto written = ::pwrite(descriptor_, bytes, count, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        // pwrite may write less than asked, so the loop goes on with the rest. A result of zero
        // sets no errno and is reported as EIO, which also prevents an endless loop.
        if (written <= 0)
            fail(written < 0 ? errno : EIO);
        bytes += written;
        offset += static_cast<std::uint64_t>(written);
        count -= static_cast<std::size_t>(written);
    }
}

void InPlaceFile::sync() {
    // The descriptor is given up first, so the destructor cannot close it a second time if this
    // throws. It is closed even when fsync fails, and the first error is the one reported.
    const int descriptor = std::exchange(descriptor_, -1);
    int error = 0;
    if (::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        fail(error);
}

void InPlaceFile::fail(int error) const {
    throw std::system_error(error, std::generic_category(), "cannot write '" + path_ + "'");
}

} // namespace Tessel::MXF
