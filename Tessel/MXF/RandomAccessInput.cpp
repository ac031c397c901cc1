/*
 * Serves reads at any offset from a regular file, a memory buffer or a forward-only stream. Files
 * go through pread and buffers through memcpy, both checked against a size known from the start; a
 * stream has no known size, so it is read on as far as a request needs and its bytes wait in a
 * window. The window grows with each read that goes further and shrinks only through forgetBefore
 * and skipZeros, so a caller walking a long stream has to call these to limit memory. The const
 * methods still change that window.
 */
#include "Tessel/MXF/RandomAccessInput.h"

#include "Tessel/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Tessel::MXF {

namespace {

// 65536 bytes: the largest single read from a stream, and the size of the stack buffers used for
// skipping.
constexpr std::size_t blockSize = 1 << 16;

[[noreturn]] void throwEndedEarly(std::uint64_t offset, std::uint64_t count) {
    TESSEL_THROW(Exceptions::InvalidLength, L"cannot read " << count << L" bytes at offset "
                                                            << offset << L": the file ended early");
}

// One read() or pread() retried on interruption; 0 at the end.
std::size_t readOnce(int descriptor, std::uint8_t* bytes, std::size_t count, off_t offset,
                     bool positioned) {
    // A short count is passed on as it is, so callers that need more must loop. With `positioned`
    // false, `offset` is ignored and the descriptor's own position advances.
    for (;;) {
        const auto got = positioned ? ::pread(descriptor, bytes, count, offset)
                                    : ::read(descriptor, bytes, count);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot read the file");
    }
}

// Returns `count` when all bytes are zero, so a result below `count` means a non-zero byte was
// found.
std::size_t firstNonZero(const std::uint8_t* bytes, std::size_t count) {
    return static_cast<std::size_t>(
        std::find_if(bytes, bytes + count, [](std::uint8_t byte) { return byte != 0; }) - bytes);
}

} // namespace

// What a stream still keeps: the bytes from `keptStart` on, read so far.
struct RandomAccessInput::Stream {
    // One contiguous window: the byte at input offset o is kept[o - keptStart].
    std::vector<std::uint8_t> kept;
    std::uint64_t keptStart = 0;
    bool ended = false;

    std::uint64_t keptEnd() const noexcept { return keptStart + kept.size(); }

    // Reads on until the bytes before `end` are kept or the stream ends.
    void fill(int descriptor, std::uint64_t end) {
        // A pipe may deliver less than asked, hence the loop. With keptEnd() at 150 and `end` at
        // 300, the first pass asks for 150 bytes; if 40 come, the next asks for 110.
        while (!ended && keptEnd() < end) {
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, end - keptEnd()));
            const auto old = kept.size();
            kept.resize(old + want);
            const auto got = readOnce(descriptor, kept.data() + old, want, 0, false);
            kept.resize(old + got);
            ended = got == 0;
        }
    }

    void checkKept(std::uint64_t offset) const {
        if (offset < keptStart)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"cannot go back to offset "
                             << offset << L" in a stream that can only be read forward (it is at "
                             << keptStart << L"): read the file itself instead of a pipe");
    }

    // Drops the bytes before `offset`; bytes up to it not read yet are read and dropped.
    void dropBefore(int descriptor, std::uint64_t offset) {
        // Needs offset >= keptStart, or the subtraction below wraps; both callers check this
        // first. With keptStart 100 and keptEnd() 150, offset 120 erases 20 bytes and 30 stay.
        if (offset < keptEnd()) {
            kept.erase(kept.begin(),
                       kept.begin() + static_cast<std::ptrdiff_t>(offset - keptStart));
            keptStart = offset;
            return;
        }
        // Nothing kept is needed any more. The gap up to `offset` goes through a stack block
        // instead of `kept`, so a long skip costs no memory; if the stream ends first, keptStart
        // stops at its end.
        keptStart = keptEnd();
        kept.clear();
        std::uint8_t block[blockSize];
        while (!ended && keptStart < offset) {
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, offset - keptStart));
            const auto got = readOnce(descriptor, block, want, 0, false);
            keptStart += got;
            ended = got == 0;
        }
    }
};

RandomAccessInput::RandomAccessInput(int descriptor, bool owned, const std::uint8_t* buffer,
                                     std::uint64_t start, std::uint64_t size) noexcept
    : descriptor_(descriptor), owned_(owned), buffer_(buffer), start_(start), size_(size) {
}

RandomAccessInput RandomAccessInput::fromOpenDescriptor(int descriptor, bool owned,
                                                        const std::string& name,
                                                        const char* action) {
    // Built before the checks so that its destructor closes an owned descriptor when one of them
    // throws.
    RandomAccessInput input(descriptor, owned, nullptr, 0, 0);
    const std::string what = std::string("cannot ") + action + " '" + name + "'";
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw std::system_error(errno, std::generic_category(), what);
    if (S_ISDIR(status.st_mode))
        throw std::system_error(std::make_error_code(std::errc::is_a_directory), what);
    if (!S_ISREG(status.st_mode)) {
        input.size_ = unknownSize;
        input.stream_ = std::make_unique<Stream>();
        return input;
    }
    // Offset 0 of the input is the descriptor's current position: a 1000-byte file already read to
    // 200 gives start_ 200 and size_ 800. A position past the end gives size 0.
    const auto position = ::lseek(descriptor, 0, SEEK_CUR);
    input.start_ = position > 0 ? static_cast<std::uint64_t>(position) : 0;
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    input.size_ = fileSize > input.start_ ? fileSize - input.start_ : 0;
    return input;
}

RandomAccessInput RandomAccessInput::openFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open '" + path + "'");
    return fromOpenDescriptor(descriptor, true, path, "open");
}

RandomAccessInput RandomAccessInput::fromDescriptor(int descriptor, const std::string& name) {
    return fromOpenDescriptor(descriptor, false, name, "read");
}

RandomAccessInput RandomAccessInput::fromBuffer(const std::uint8_t* bytes,
                                                std::size_t size) noexcept {
    return RandomAccessInput(-1, false, bytes, 0, size);
}

// The source's descriptor becomes -1 so that only one of the two objects closes it.
RandomAccessInput::RandomAccessInput(RandomAccessInput&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), owned_(other.owned_),
      buffer_(other.buffer_), start_(other.start_), size_(other.size_),
      stream_(std::move(other.stream_)) {
}

RandomAccessInput& RandomAccessInput::operator=(RandomAccessInput&& other) noexcept {
    // Without this test a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        if (descriptor_ >= 0 && owned_)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        owned_ = other.owned_;
        buffer_ = other.buffer_;
        start_ = other.start_;
        size_ = other.size_;
        stream_ = std::move(other.stream_);
    }
    return *this;
}

RandomAccessInput::~RandomAccessInput() {
    if (descriptor_ >= 0 && owned_)
        ::close(descriptor_);
}

void RandomAccessInput::checkRange(std::uint64_t offset, std::uint64_t count) const {
    // Compares without computing offset + count, which could overflow. With size_ 100, offset 90
    // and count 20, 20 > 10 throws; offset 100 with count 0 passes.
    if (offset > size_ || count > size_ - offset)
        TESSEL_THROW(Exceptions::InvalidLength, L"cannot read " << count << L" bytes at offset "
                                                                << offset << L": the file holds "
                                                                << size_ << L" bytes");
}

// Up to `count` bytes of the file or buffer at `offset`, which lies inside it.
std::size_t RandomAccessInput::readFile(std::uint64_t offset, std::uint8_t* bytes,
                                        std::size_t count) const {
    // Relies on offset <= size_, which readUpTo ensures; otherwise the subtraction would wrap.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
    if (descriptor_ < 0) {
        if (count > 0)
            std::memcpy(bytes, buffer_ + offset, count);
        return count;
    }
    std::size_t done = 0;
    // pread may return less than asked, so it is repeated. A 0 before `count` is reached means the
    // file is now shorter than when its size was taken.
    while (done < count) {
        const auto got = readOnce(descriptor_, bytes + done, count - done,
                                  static_cast<off_t>(start_ + offset + done), true);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::size_t RandomAccessInput::readUpTo(std::uint64_t offset, std::uint8_t* bytes,
                                        std::size_t count) const {
    if (!stream_) {
        if (offset >= size_)
            return 0;
        return readFile(offset, bytes, count);
    }
    stream_->checkKept(offset);
    // Stops at the largest 64-bit value instead of wrapping round to a small `end`, which would
    // make fill read nothing.
    const auto end = count > unknownSize - offset ? unknownSize : offset + count;
    stream_->fill(descriptor_, end);
    // The stream may have ended before `offset`; returning here keeps the subtraction below from
    // wrapping.
    if (offset >= stream_->keptEnd())
        return 0;
    const auto got =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, stream_->keptEnd() - offset));
    std::memcpy(bytes, stream_->kept.data() + (offset - stream_->keptStart), got);
    return got;
}

void RandomAccessInput::read(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const {
    // A stream has no size to check against, so a shortage there shows only in the count readUpTo
    // returns.
    if (!stream_)
        checkRange(offset, count);
    if (readUpTo(offset, bytes, count) < count)
        throwEndedEarly(offset, count);
}

std::vector<std::uint8_t> RandomAccessInput::readBytes(std::uint64_t offset,
                                                       std::uint64_t count) const {
    if (!stream_) {
        checkRange(offset, count);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        read(offset, bytes.data(), bytes.size());
        return bytes;
    }
    // A stream's claimed length costs memory only as far as its bytes really come.
    std::vector<std::uint8_t> bytes;
    // Grows by at most 1 MiB a step, so a claimed length of 4 GiB on a stream that ends after 10
    // bytes fails in the first step.
    while (bytes.size() < count) {
        const auto done = bytes.size();
        const auto chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, blockSize * 16));
        bytes.resize(done + chunk);
        if (readUpTo(offset + done, bytes.data() + done, chunk) < chunk)
            throwEndedEarly(offset, count);
    }
    return bytes;
}

std::uint64_t RandomAccessInput::skipZeros(std::uint64_t offset, std::uint64_t end) const {
    if (!stream_)
        checkRange(offset, end - offset);
    // Kept for the error message, which names the whole range asked for and not the block that
    // fell short.
    const auto start = offset;
    std::uint8_t block[blockSize];
    while (offset < end) {
        if (stream_) {
            stream_->checkKept(offset);
            // Drops the zeros already passed, so a long run does not pile up in the window. The
            // block holding the first non-zero byte stays kept, so the caller can read from the
            // returned offset.
            stream_->dropBefore(descriptor_, offset);
        } else if (descriptor_ >= 0) {
            // A hole of a sparse file reads as zeros: jump to the next data instead.
            const auto data = ::lseek(descriptor_, static_cast<off_t>(start_ + offset), SEEK_DATA);
            // ENXIO means no data follows, so the rest is a hole. On other errors, such as a file
            // system without SEEK_DATA, the blocks are simply read. The position lseek moves does
            // not matter to later reads here, which use pread.
            if (data < 0 && errno == ENXIO)
                return end;
            if (data >= 0)
                offset = std::max(offset, static_cast<std::uint64_t>(data) - start_);
            if (offset >= end)
                return end;
        }
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, end - offset));
        const auto got = readUpTo(offset, block, want);
        const auto zeros = firstNonZero(block, got);
        // Tested before the short-read check, so a non-zero byte is reported even when the input
        // ends inside this block.
        if (zeros < got)
            return offset + zeros;
        if (got < want)
            throwEndedEarly(start, end - start);
        offset += got;
    }
    return end;
}

void RandomAccessInput::forgetBefore(std::uint64_t offset) const {
    // An offset at or before keptStart is ignored, not an error, and so never reaches the
    // subtraction in dropBefore.
    if (stream_ && offset > stream_->keptStart)
        stream_->dropBefore(descriptor_, offset);
}

} // namespace Tessel::MXF
