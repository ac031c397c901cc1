#pragma once

// Unsigned and signed integers in big-endian (network, KLV) byte order.

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/DataSource.h"

#include <cstdint>
#include <type_traits>

namespace Tessel::DataIO {

// Writes `value` as sizeof(T) big-endian bytes; fails as DataSink::write does.
template <typename T>
void writeBigEndian(DataSink& sink, T value) {
    static_assert(std::is_integral_v<T>, "integers only");
    using Unsigned = std::make_unsigned_t<T>;
    auto bits = static_cast<Unsigned>(value);
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = sizeof(T); i-- > 0;) {
        bytes[i] = static_cast<std::uint8_t>(bits & 0xFFu);
        if constexpr (sizeof(T) > 1)
            bits = static_cast<Unsigned>(bits >> 8);
    }
    sink.write(bytes, sizeof(T));
}

// Reads sizeof(T) big-endian bytes; fails as DataSource::read does.
template <typename T>
T readBigEndian(DataSource& source) {
    static_assert(std::is_integral_v<T>, "integers only");
    using Unsigned = std::make_unsigned_t<T>;
    std::uint8_t bytes[sizeof(T)];
    source.read(bytes, sizeof(T));
    Unsigned bits = 0;
    for (std::uint8_t byte : bytes) {
        if constexpr (sizeof(T) > 1)
            bits = static_cast<Unsigned>(bits << 8);
        bits = static_cast<Unsigned>(bits | byte);
    }
    return static_cast<T>(bits);
}

} // namespace Tessel::DataIO
