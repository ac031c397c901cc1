#pragma once

// A data source over bytes in memory that it does not own.

#include "Tessel/DataIO/DataSource.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::DataIO::Memory {

class MemoryDataSource : public DataSource {
public:
    // Reads the `count` bytes at `bytes`, which must outlive the source. `bytes` may
    // be null when `count` is 0.
    MemoryDataSource(const std::uint8_t* bytes, std::size_t count) noexcept;

    // Throws Exceptions::InvalidLength "cannot read N bytes at offset O: only R
    // remain" past the end.
    void read(std::uint8_t* bytes, std::size_t count) override;
    // Throws Exceptions::InvalidLength "cannot skip N bytes at offset O: only R
    // remain" past the end.
    void skip(std::uint64_t count) override;
    std::uint64_t remaining() const noexcept override { return count_ - offset_; }
    std::uint64_t position() const noexcept override { return offset_; }

    // The next remaining() bytes, without consuming them.
    const std::uint8_t* current() const noexcept { return bytes_ + offset_; }

private:
    const std::uint8_t* bytes_;
    std::size_t count_;
    std::size_t offset_ = 0;
};

} // namespace Tessel::DataIO::Memory
