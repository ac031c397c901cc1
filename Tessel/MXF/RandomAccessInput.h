#pragma once

// Bytes of an MXF file read at any offset: a file on disk (read on demand, never
// loaded whole) or a buffer in memory that the caller keeps alive.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tessel::MXF {

class RandomAccessInput {
public:
    // Opens `path` for reading. Throws std::system_error "cannot open '<path>'" (with
    // the system's reason) when it cannot be opened or is not a regular file.
    static RandomAccessInput openFile(const std::string& path);
    // The `size` bytes at `bytes`, not copied; they must outlive the input.
    static RandomAccessInput fromBuffer(const std::uint8_t* bytes, std::size_t size) noexcept;

    RandomAccessInput(RandomAccessInput&&) noexcept;
    RandomAccessInput& operator=(RandomAccessInput&&) noexcept;
    ~RandomAccessInput();

    std::uint64_t size() const noexcept { return size_; }

    // Copies the `count` bytes at `offset` into `bytes`. Throws
    // Exceptions::InvalidLength "cannot read N bytes at offset O: the file holds S bytes"
    // when they run past the end, std::system_error when the system fails to read.
    void read(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const;
    // The `count` bytes at `offset`, checked before anything is allocated; fails as read.
    std::vector<std::uint8_t> readBytes(std::uint64_t offset, std::uint64_t count) const;

private:
    RandomAccessInput(int descriptor, const std::uint8_t* buffer, std::uint64_t size) noexcept;
    void checkRange(std::uint64_t offset, std::uint64_t count) const;

    int descriptor_ = -1; // -1 for a buffer
    const std::uint8_t* buffer_ = nullptr;
    std::uint64_t size_ = 0;
};

} // namespace Tessel::MXF
