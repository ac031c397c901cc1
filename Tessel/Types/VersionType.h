#pragma once

// A two-part version number: major then minor byte in KLV.

#include "Tessel/Types/ValueType.h"

#include <cstdint>

namespace Tessel::Types {

class VersionType : public ValueType<VersionType, SimpleDataType, Identifiers::VersionType> {
public:
    VersionType() noexcept = default;
    VersionType(std::uint8_t major, std::uint8_t minor) noexcept : major_(major), minor_(minor) {}
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    VersionType(DataIO::DataSource& source, std::size_t size);

    std::uint8_t major() const noexcept { return major_; }
    std::uint8_t minor() const noexcept { return minor_; }

    std::size_t serializedSize() const override { return 2; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint8_t major_ = 0;
    std::uint8_t minor_ = 0;
};

} // namespace Tessel::Types
