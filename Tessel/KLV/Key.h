#pragma once

// The 16-byte key of a KLV triplet (a SMPTE universal label).

#include "Tessel/Types/StringRepresentation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessel::DataIO {
class DataSink;
class DataSource;
} // namespace Tessel::DataIO

namespace Tessel::KLV {

class Key {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The all-zero key.
    Key() noexcept = default;
    explicit Key(const Bytes& bytes) noexcept : bytes_(bytes) {}
    // Parses "06.0e.2b.34...." (16 bytes, either letter case). Throws
    // Exceptions::InvalidFormat naming the text when it has another form.
    explicit Key(const std::wstring& text, Types::StringRepresentationEncodingType representation =
                                               Types::DottedHexadecimal);

    // Reads 16 bytes; throws Exceptions::InvalidLength as DataSource::read does.
    static Key read(DataIO::DataSource& source);

    const Bytes& bytes() const noexcept { return bytes_; }
    std::uint8_t operator[](std::size_t index) const { return bytes_.at(index); }

    // Lower-case dotted hexadecimal text. Throws Exceptions::InvalidFormat for a
    // representation other than 0.
    std::wstring toString(Types::StringRepresentationEncodingType representation =
                              Types::DottedHexadecimal) const;

    // Always 16.
    static constexpr std::size_t serializedSize() noexcept { return 16; }
    // Writes the 16 bytes; fails as DataSink::write does.
    void write(DataIO::DataSink& sink) const;

    friend bool operator==(const Key& a, const Key& b) noexcept { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const Key& a, const Key& b) noexcept { return a.bytes_ != b.bytes_; }
    // Byte-wise order.
    friend bool operator<(const Key& a, const Key& b) noexcept { return a.bytes_ < b.bytes_; }

private:
    Bytes bytes_{};
};

// True for the keys of the structural metadata sets of ST 377-1: the 14-byte prefix
// 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01, whatever the registry version (byte 8).
bool isStructuralMetadataSet(const Key& key) noexcept;

} // namespace Tessel::KLV
