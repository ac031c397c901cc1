#pragma once

// An existing file rewritten where it lies: bytes written at given offsets, then
// flushed to the disk. Nothing is truncated or appended.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessel::MXF {

class InPlaceFile {
public:
    // Opens the regular file at `path` for writing; its size must be `expectedSize` (the
    // size of the file that was planned for). Throws std::system_error "cannot write
    // '<path>'" with the system's reason when it cannot be opened, and "cannot write
    // '<path>': it changed size (S bytes, expected E)" otherwise.
    InPlaceFile(std::string path, std::uint64_t expectedSize);
    // Closes the file (without flushing it to the disk unless sync() was called).
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Writes the `count` bytes at `bytes` at file offset `offset`, inside the file.
    // Throws std::system_error "cannot write '<path>'" when the system refuses;
    // Exceptions::Assertion for a range past the end.
    void writeAt(std::uint64_t offset, const std::uint8_t* bytes, std::size_t count);

    // Flushes what was written to the disk and closes the file. Throws std::system_error
    // "cannot write '<path>'" when the system reports a failure.
    void sync();

private:
    [[noreturn]] void fail(int error) const;

    std::string path_;
    std::uint64_t size_ = 0;
    int descriptor_ = -1;
};

} // namespace Tessel::MXF
