#pragma once

// A fraction of two signed 32-bit integers: numerator then denominator in KLV.

#include "Tessel/Types/ValueType.h"

#include <cstdint>

namespace Tessel::Types {

class Rational : public ValueType<Rational, SimpleDataType, Identifiers::Rational> {
public:
    Rational() noexcept = default;
    Rational(std::int32_t numerator, std::int32_t denominator) noexcept
        : numerator_(numerator), denominator_(denominator) {}
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    Rational(DataIO::DataSource& source, std::size_t size);

    std::int32_t numerator() const noexcept { return numerator_; }
    std::int32_t denominator() const noexcept { return denominator_; }

    std::size_t serializedSize() const override { return 8; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::int32_t numerator_ = 0;
    std::int32_t denominator_ = 0;
};

} // namespace Tessel::Types
