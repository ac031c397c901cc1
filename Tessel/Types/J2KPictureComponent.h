#pragma once

// The sizing of one JPEG 2000 picture component (ST 422): Ssiz, XRsiz and YRsiz, one
// byte each in KLV.

#include "Tessel/Types/ValueType.h"

#include <cstdint>

namespace Tessel::Types {

class J2KPictureComponent
    : public ValueType<J2KPictureComponent, SimpleDataType, Identifiers::J2KPictureComponent> {
public:
    J2KPictureComponent() noexcept = default;
    J2KPictureComponent(std::uint8_t sSizi, std::uint8_t xRSizi, std::uint8_t yRSizi) noexcept
        : sSizi_(sSizi), xRSizi_(xRSizi), yRSizi_(yRSizi) {}
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    J2KPictureComponent(DataIO::DataSource& source, std::size_t size);

    std::uint8_t sSizi() const noexcept { return sSizi_; }
    std::uint8_t xRSizi() const noexcept { return xRSizi_; }
    std::uint8_t yRSizi() const noexcept { return yRSizi_; }

    std::size_t serializedSize() const override { return 3; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint8_t sSizi_ = 0;
    std::uint8_t xRSizi_ = 0;
    std::uint8_t yRSizi_ = 0;
};

} // namespace Tessel::Types
