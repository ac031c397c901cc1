#pragma once

// The family of the identifier value types (UUID, UniversalLabel, UMID32, UMID64,
// LocalTag): N bytes, the same in KLV, with a text form.

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/DataSource.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/StringRepresentation.h"
#include "Tessel/Types/ValueType.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tessel::Types {

template <std::size_t N, Identifiers::Identifier typeIdentifier>
class IdentifierValue : public SimpleDataType {
public:
    using Bytes = std::array<std::uint8_t, N>;

    // All bytes zero.
    IdentifierValue() noexcept = default;
    explicit IdentifierValue(const Bytes& bytes) noexcept : bytes_(bytes) {}
    // Parses the text. Throws Exceptions::InvalidFormat as textToBytes does, naming the
    // text and the type.
    explicit IdentifierValue(const std::wstring& text,
                             StringRepresentationEncodingType representation = DottedHexadecimal) {
        textToBytes(text, representation, Identifiers::typeName(typeIdentifier), bytes_.data(), N);
    }

    const Bytes& bytes() const noexcept { return bytes_; }

    // The text form. Throws Exceptions::InvalidFormat for a representation other than 0.
    virtual std::wstring
    toString(StringRepresentationEncodingType representation = DottedHexadecimal) const {
        return bytesToText(bytes_.data(), N, representation);
    }

    std::size_t serializedSize() const override { return N; }
    void write(DataIO::DataSink& sink) const override { sink.write(bytes_.data(), N); }

    friend bool operator==(const IdentifierValue& a, const IdentifierValue& b) noexcept {
        return a.bytes_ == b.bytes_;
    }
    friend bool operator!=(const IdentifierValue& a, const IdentifierValue& b) noexcept {
        return a.bytes_ != b.bytes_;
    }
    // Byte-wise order.
    friend bool operator<(const IdentifierValue& a, const IdentifierValue& b) noexcept {
        return a.bytes_ < b.bytes_;
    }

protected:
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    IdentifierValue(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type) {
        requireFixedSize(type, size);
        source.read(bytes_.data(), N);
    }

private:
    Bytes bytes_{};
};

} // namespace Tessel::Types
