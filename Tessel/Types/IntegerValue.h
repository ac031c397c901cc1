#pragma once

// The family of the integer value types: one integer of type T, big-endian in KLV.

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/ValueType.h"

#include <cstddef>
#include <type_traits>

namespace Tessel::Types {

template <typename T>
class IntegerValue : public SimpleDataType {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "integers only");

public:
    using ValueType = T;

    explicit IntegerValue(T value = 0) noexcept : value_(value) {}

    T value() const noexcept { return value_; }

    std::size_t serializedSize() const override { return sizeof(T); }
    void write(DataIO::DataSink& sink) const override { DataIO::writeBigEndian(sink, value_); }

protected:
    // Reads the KLV form of a value of `type`; fails as requireFixedSize and
    // DataSource::read do.
    IntegerValue(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type)
        : value_((requireFixedSize(type, size), DataIO::readBigEndian<T>(source))) {}

private:
    T value_;
};

} // namespace Tessel::Types
