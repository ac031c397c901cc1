/*
 * Gives reads at any offset over either an open file or a caller's memory buffer. A descriptor of
 * -1 marks the buffer case; otherwise the object owns the descriptor and closes it. The size is
 * fixed at creation, and reads are checked against it before any byte is fetched.
 */
#include "Tessel/MXF/RandomAccessInput.h"

#include "Tessel/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Tessel::MXF {

RandomAccessInput::RandomAccessInput(int descriptor, const std::uint8_t* buffer,
                                     std::uint64_t size) noexcept
    : descriptor_(descriptor), buffer_(buffer), size_(size) {
}

RandomAccessInput RandomAccessInput::openFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open '" + path + "'");
    // Takes ownership of the descriptor before the checks below, so that it is closed when one of
    // them throws.
    RandomAccessInput input(descriptor, nullptr, 0);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot open '" + path + "'");
    // For other kinds of file, st_size need not tell how many bytes can be read, and the range
    // checks depend on it.
    if (!S_ISREG(status.st_mode))
        throw std::system_error(std::make_error_code(S_ISDIR(status.st_mode)
                                                         ? std::errc::is_a_directory
                                                         : std::errc::invalid_argument),
                                "cannot open '" + path + "': not a regular file");
    input.size_ = static_cast<std::uint64_t>(status.st_size);
    return input;
}

RandomAccessInput RandomAccessInput::fromBuffer(const std::uint8_t* bytes,
                                                std::size_t size) noexcept {
    // Keeps the pointer only; the caller's bytes must outlive this object and any object it is
    // moved to.
    return RandomAccessInput(-1, bytes, size);
}

// Leaves -1 in `other`, so that its destructor does not close the descriptor now owned here.
RandomAccessInput::RandomAccessInput(RandomAccessInput&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), buffer_(other.buffer_),
      size_(other.size_) {
}

RandomAccessInput& RandomAccessInput::operator=(RandomAccessInput&& other) noexcept {
    // Without this test a self-move would close the descriptor and go on to store its number.
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        buffer_ = other.buffer_;
        size_ = other.size_;
    }
    return *this;
}

RandomAccessInput::~RandomAccessInput() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void RandomAccessInput::checkRange(std::uint64_t offset, std::uint64_t count) const {
    // Written as a subtraction because offset + count could overflow. With a size of 100, offset
    // 90 and count 20 fail since 20 > 10; offset 100 with count 0 passes.
    if (offset > size_ || count > size_ - offset)
        TESSEL_THROW(Exceptions::InvalidLength, L"cannot read " << count << L" bytes at offset "
                                                                << offset << L": the file holds "
                                                                << size_ << L" bytes");
}

void RandomAccessInput::read(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const {
    checkRange(offset, count);
    if (descriptor_ < 0) {
        // memcpy must not be given null pointers even for 0 bytes, and an empty buffer or vector
        // may have one.
        if (count > 0)
            std::memcpy(bytes, buffer_ + offset, count);
        return;
    }
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop continues after what has arrived; a
    // call interrupted by a signal is simply repeated.
    while (done < count) {
        const auto got =
            ::pread(descriptor_, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the file");
        // The range lay within the size taken at opening, so an end of file here means that the
        // file has shrunk since.
        if (got == 0)
            TESSEL_THROW(Exceptions::InvalidLength, L"cannot read " << count << L" bytes at offset "
                                                                    << offset
                                                                    << L": the file ended early");
        done += static_cast<std::size_t>(got);
    }
}

std::vector<std::uint8_t> RandomAccessInput::readBytes(std::uint64_t offset,
                                                       std::uint64_t count) const {
    // Checked before the allocation, so that a huge count from a broken length field raises
    // InvalidLength instead of requesting that much memory.
    checkRange(offset, count);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    read(offset, bytes.data(), bytes.size());
    return bytes;
}

} // namespace Tessel::MXF
