#pragma once

// The JPEG 2000 quantisation default (ST 422, the QCD marker's body): Sqcd (one byte)
// and the SPqcd bytes that fill the rest of the KLV value.

#include "Tessel/KLV/Value.h"
#include "Tessel/Types/ValueType.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::Types {

class J2KQuantisationDefault : public ValueType<J2KQuantisationDefault, SimpleDataType,
                                                Identifiers::J2KQuantisationDefault> {
public:
    J2KQuantisationDefault() = default;
    // Copies `count` bytes of SPqcd from `sPgcd` (which may be null when `count` is 0).
    J2KQuantisationDefault(std::uint8_t sqcd, const std::uint8_t* sPgcd, std::size_t count);
    // Reads the KLV form (at least 1 byte); fails as requireMinimumSize and
    // DataSource::read do.
    J2KQuantisationDefault(DataIO::DataSource& source, std::size_t size);

    std::uint8_t sqcd() const noexcept { return sqcd_; }
    const KLV::Value& sPgcd() const noexcept { return sPgcd_; }

    std::size_t serializedSize() const override { return 1 + sPgcd_.serializedSize(); }
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint8_t sqcd_ = 0;
    KLV::Value sPgcd_;
};

} // namespace Tessel::Types
