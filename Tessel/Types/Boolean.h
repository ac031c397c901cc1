#pragma once

// A truth value; one byte in KLV (0 false, anything else true).

#include "Tessel/Types/ValueType.h"

namespace Tessel::Types {

class Boolean : public ValueType<Boolean, SimpleDataType, Identifiers::Boolean> {
public:
    explicit Boolean(bool value = false) noexcept : value_(value) {}
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    Boolean(DataIO::DataSource& source, std::size_t size);

    bool value() const noexcept { return value_; }

    std::size_t serializedSize() const override { return 1; }
    void write(DataIO::DataSink& sink) const override;

private:
    bool value_;
};

} // namespace Tessel::Types
