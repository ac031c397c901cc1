#pragma once

// A narrow text; its bytes as they stand in KLV. The value keeps every byte, NULs
// included.

#include "Tessel/Types/ValueType.h"

#include <string>

namespace Tessel::Types {

class ISO7String : public ValueType<ISO7String, SimpleDataType, Identifiers::ISO7String> {
public:
    ISO7String() = default;
    explicit ISO7String(std::string value) noexcept : value_(std::move(value)) {}
    // Reads the KLV form; fails as DataSource::read does (checked before allocating).
    ISO7String(DataIO::DataSource& source, std::size_t size);

    const std::string& value() const noexcept { return value_; }

    std::size_t serializedSize() const override { return value_.size(); }
    void write(DataIO::DataSink& sink) const override;

private:
    std::string value_;
};

} // namespace Tessel::Types
