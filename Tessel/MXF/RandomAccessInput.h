#pragma once

// Bytes of an MXF file read at any offset: a file on disk (read on demand, never
// loaded whole), a buffer in memory that the caller keeps alive, or a stream that can
// only be read forward (a pipe, a FIFO, a terminal, a device), of which only the bytes
// still needed are kept.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::MXF {

class RandomAccessInput {
public:
    // The size a stream reports: its end is only known once it is reached.
    static constexpr std::uint64_t unknownSize = std::numeric_limits<std::uint64_t>::max();

    // Opens `path` for reading: a regular file for reading at any offset, anything else
    // but a folder as a stream. Throws std::system_error "cannot open '<path>'" (with
    // the system's reason) when it cannot be opened or is a folder.
    static RandomAccessInput openFile(const std::string& path);
    // The open descriptor `descriptor` (not closed by the input), read from its current
    // position on: at any offset when it is a regular file, else as a stream. Throws
    // std::system_error "cannot read '<name>'" when fstat() fails or it is a folder.
    static RandomAccessInput fromDescriptor(int descriptor, const std::string& name);
    // The `size` bytes at `bytes`, not copied; they must outlive the input.
    static RandomAccessInput fromBuffer(const std::uint8_t* bytes, std::size_t size) noexcept;

    RandomAccessInput(RandomAccessInput&&) noexcept;
    RandomAccessInput& operator=(RandomAccessInput&&) noexcept;
    ~RandomAccessInput();

    // The number of bytes; unknownSize for a stream.
    std::uint64_t size() const noexcept { return size_; }
    // Whether the input can only be read forward. A stream keeps the bytes from the
    // offset given to forgetBefore() on; a read before that offset fails. Reading a
    // stream changes what it keeps, so one stream is not read by two threads at once.
    bool isStream() const noexcept { return stream_ != nullptr; }

    // Copies the `count` bytes at `offset` into `bytes`. Throws
    // Exceptions::InvalidLength "cannot read N bytes at offset O: the file holds S bytes"
    // when they run past the end, "... the file ended early" when a stream or a
    // shrinking file ends first; Exceptions::InvalidFormat "cannot go back to offset O
    // in a stream that can only be read forward ..." for bytes a stream no longer keeps;
    // std::system_error when the system fails to read.
    void read(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const;
    // Copies up to `count` bytes at `offset`, fewer where the input ends; returns how
    // many. Fails as read() otherwise.
    std::size_t readUpTo(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const;
    // The `count` bytes at `offset`, checked before anything is allocated for a file
    // or buffer, grown as the bytes arrive for a stream; fails as read.
    std::vector<std::uint8_t> readBytes(std::uint64_t offset, std::uint64_t count) const;
    // The offset of the first non-zero byte in [offset, end), or `end` when they are all
    // zero. Holes of a sparse file are skipped without reading; a stream drops the
    // zeros as it goes. Fails as read() does, for an input that ends before `end` too.
    std::uint64_t skipZeros(std::uint64_t offset, std::uint64_t end) const;
    // Lets a stream drop the bytes before `offset`; nothing for files and buffers.
    void forgetBefore(std::uint64_t offset) const;

private:
    struct Stream;

    RandomAccessInput(int descriptor, bool owned, const std::uint8_t* buffer, std::uint64_t start,
                      std::uint64_t size) noexcept;
    static RandomAccessInput fromOpenDescriptor(int descriptor, bool owned, const std::string& name,
                                                const char* action);
    void checkRange(std::uint64_t offset, std::uint64_t count) const;
    std::size_t readFile(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const;

    int descriptor_ = -1; // -1 for a buffer
    bool owned_ = false;  // whether the descriptor is closed with the input
    const std::uint8_t* buffer_ = nullptr;
    std::uint64_t start_ = 0; // the descriptor's offset of the input's first byte
    std::uint64_t size_ = 0;
    std::unique_ptr<Stream> stream_; // null but for a stream
};

} // namespace Tessel::MXF
