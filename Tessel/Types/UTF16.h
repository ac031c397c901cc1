#pragma once

// One character of the basic multilingual plane: one big-endian UTF-16 code unit in KLV.

#include "Tessel/Types/ValueType.h"

namespace Tessel::Types {

class UTF16 : public ValueType<UTF16, SimpleDataType, Identifiers::UTF16> {
public:
    UTF16() noexcept = default;
    // Throws Exceptions::InvalidFormat "character U+XXXXX does not fit one UTF-16 code unit"
    // for a character above U+FFFF.
    explicit UTF16(wchar_t value);
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    UTF16(DataIO::DataSource& source, std::size_t size);

    wchar_t value() const noexcept { return value_; }

    std::size_t serializedSize() const override { return 2; }
    void write(DataIO::DataSink& sink) const override;

private:
    wchar_t value_ = 0;
};

} // namespace Tessel::Types
