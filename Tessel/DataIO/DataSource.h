#pragma once

// Origin of bytes to parse (KLV triplets, values), read front to back.

#include <cstddef>
#include <cstdint>

namespace Tessel::DataIO {

class DataSource {
public:
    virtual ~DataSource() = default;

    // Copies the next `count` bytes into `bytes` and moves past them. Throws
    // Exceptions::InvalidLength naming the offset when fewer than `count` remain;
    // nothing is consumed then.
    virtual void read(std::uint8_t* bytes, std::size_t count) = 0;

    // Moves past the next `count` bytes. Throws Exceptions::InvalidLength naming the
    // offset when fewer than `count` remain; nothing is consumed then.
    virtual void skip(std::uint64_t count) = 0;

    // Number of bytes left to read.
    virtual std::uint64_t remaining() const = 0;

    // Offset of the next byte from the start of the source, for messages.
    virtual std::uint64_t position() const = 0;

protected:
    DataSource() = default;
    DataSource(const DataSource&) = default;
    DataSource& operator=(const DataSource&) = default;
};

} // namespace Tessel::DataIO
