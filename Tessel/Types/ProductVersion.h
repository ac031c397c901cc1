#pragma once

// The version of a product: major, minor, patch, build and release kind, five big-endian
// 16-bit numbers in KLV.

#include "Tessel/Types/ValueType.h"

#include <cstdint>

namespace Tessel::Types {

class ProductVersion
    : public ValueType<ProductVersion, SimpleDataType, Identifiers::ProductVersion> {
public:
    // The release kinds of ST 377-1; other 16-bit numbers are kept as they are.
    enum class ReleaseVersion : std::uint16_t {
        Unknown = 0,
        Released = 1,
        Debug = 2,
        Patched = 3,
        Beta = 4,
        PrivateBuild = 5,
    };

    ProductVersion() noexcept = default;
    ProductVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t patch,
                   std::uint16_t build, ReleaseVersion release) noexcept
        : major_(major), minor_(minor), patch_(patch), build_(build), release_(release) {}
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    ProductVersion(DataIO::DataSource& source, std::size_t size);

    std::uint16_t major() const noexcept { return major_; }
    std::uint16_t minor() const noexcept { return minor_; }
    std::uint16_t patch() const noexcept { return patch_; }
    std::uint16_t build() const noexcept { return build_; }
    ReleaseVersion releaseVersion() const noexcept { return release_; }

    std::size_t serializedSize() const override { return 10; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint16_t major_ = 0;
    std::uint16_t minor_ = 0;
    std::uint16_t patch_ = 0;
    std::uint16_t build_ = 0;
    ReleaseVersion release_ = ReleaseVersion::Unknown;
};

} // namespace Tessel::Types
