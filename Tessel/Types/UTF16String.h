#pragma once

// A text; big-endian UTF-16 in KLV (characters above U+FFFF as surrogate pairs). The
// value keeps every character of the KLV form, NULs included.

#include "Tessel/Types/ValueType.h"

#include <string>

namespace Tessel::Types {

class UTF16String : public ValueType<UTF16String, SimpleDataType, Identifiers::UTF16String> {
public:
    UTF16String() = default;
    // Throws Exceptions::InvalidFormat "character U+XXXXXX at position N is not Unicode"
    // for a character above U+10FFFF.
    explicit UTF16String(const std::wstring& value);
    // Reads the KLV form (an even byte count). Surrogate pairs become one character; an
    // unpaired surrogate code unit is kept as it is, so the bytes are written back
    // unchanged. Throws Exceptions::InvalidLength "a UTF16String value takes an even
    // number of bytes, not N", or fails as DataSource::read does.
    UTF16String(DataIO::DataSource& source, std::size_t size);

    const std::wstring& value() const noexcept { return value_; }

    std::size_t serializedSize() const override { return serializedSize_; }
    void write(DataIO::DataSink& sink) const override;

private:
    std::wstring value_;
    std::size_t serializedSize_ = 0;
};

} // namespace Tessel::Types
