#pragma once

// The JPEG 2000 coding style default (ST 422, the COD marker's body): Scod (one byte),
// SGcod (32 bits) and the SPcod bytes that fill the rest of the KLV value.

#include "Tessel/KLV/Value.h"
#include "Tessel/Types/ValueType.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::Types {

class J2KCodingStyleDefault
    : public ValueType<J2KCodingStyleDefault, SimpleDataType, Identifiers::J2KCodingStyleDefault> {
public:
    J2KCodingStyleDefault() = default;
    // Copies `count` bytes of SPcod from `spcod` (which may be null when `count` is 0).
    J2KCodingStyleDefault(std::uint8_t scod, std::uint32_t sGcod, const std::uint8_t* spcod,
                          std::size_t count);
    // Reads the KLV form (at least 5 bytes); fails as requireMinimumSize and
    // DataSource::read do.
    J2KCodingStyleDefault(DataIO::DataSource& source, std::size_t size);

    std::uint8_t scod() const noexcept { return scod_; }
    std::uint32_t sGcod() const noexcept { return sGcod_; }
    const KLV::Value& spcod() const noexcept { return spcod_; }

    std::size_t serializedSize() const override { return 5 + spcod_.serializedSize(); }
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint8_t scod_ = 0;
    std::uint32_t sGcod_ = 0;
    KLV::Value spcod_;
};

} // namespace Tessel::Types
