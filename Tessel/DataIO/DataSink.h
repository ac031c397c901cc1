#pragma once

// Destination of serialised bytes (KLV triplets, values, whole header metadata).

#include <cstddef>
#include <cstdint>

namespace Tessel::DataIO {

class DataSink {
public:
    virtual ~DataSink() = default;

    // Appends `count` bytes. An implementation that cannot take them all throws
    // Exceptions::InvalidLength and takes none of them.
    virtual void write(const std::uint8_t* bytes, std::size_t count) = 0;

protected:
    DataSink() = default;
    DataSink(const DataSink&) = default;
    DataSink& operator=(const DataSink&) = default;
};

} // namespace Tessel::DataIO
