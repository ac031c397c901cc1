#pragma once

// A data sink that collects the bytes in memory.

#include "Tessel/DataIO/DataSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::DataIO::Memory {

class MemoryDataSink : public DataSink {
public:
    enum class Growth {
        Fixed, // writes beyond the capacity are refused
        Grow,  // the buffer grows as needed; the capacity is only a first reservation
    };

    // A sink for `capacity` bytes; with Growth::Fixed it never holds more.
    explicit MemoryDataSink(std::size_t capacity, Growth growth = Growth::Fixed);

    // Appends the bytes. With Growth::Fixed, throws Exceptions::InvalidLength
    // "cannot write N bytes at offset O: the sink holds at most C bytes" when they do
    // not fit, and writes none of them.
    void write(const std::uint8_t* bytes, std::size_t count) override;

    // The bytes written so far (serializedSize() of them); null before any write.
    const std::uint8_t* rawBuffer() const noexcept;
    // Number of bytes written so far.
    std::size_t serializedSize() const noexcept { return bytes_.size(); }
    // The capacity given at construction (Growth::Fixed) or the current one (Grow).
    std::size_t capacity() const noexcept;
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    // Moves the written bytes out; the sink is empty afterwards.
    std::vector<std::uint8_t> release() noexcept;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t capacity_;
    Growth growth_;
};

} // namespace Tessel::DataIO::Memory
