#pragma once

// The family of the value types that are plain bytes (DataStream, DataValue, Unknown):
// the KLV form is the bytes themselves.

#include "Tessel/KLV/Value.h"
#include "Tessel/Types/ValueType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::Types {

class ByteBuffer : public SimpleDataType {
public:
    ByteBuffer() = default;
    // Copies `count` bytes from `bytes` (which may be null when `count` is 0).
    ByteBuffer(const std::uint8_t* bytes, std::size_t count) : bytes_(bytes, count) {}
    explicit ByteBuffer(std::vector<std::uint8_t> bytes) noexcept : bytes_(std::move(bytes)) {}
    explicit ByteBuffer(KLV::Value bytes) noexcept : bytes_(std::move(bytes)) {}

    // The bytes; may be null when there are none.
    const std::uint8_t* rawData() const noexcept { return bytes_.rawData(); }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_.bytes(); }

    std::size_t serializedSize() const override { return bytes_.serializedSize(); }
    void write(DataIO::DataSink& sink) const override { bytes_.write(sink); }

protected:
    // Reads `size` bytes; fails as KLV::Value(source, size) does.
    ByteBuffer(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier)
        : bytes_(source, size) {}

private:
    KLV::Value bytes_;
};

} // namespace Tessel::Types
