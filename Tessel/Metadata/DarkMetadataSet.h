#pragma once

// A KLV triplet of the header metadata that the partition keeps as raw bytes: its key
// is not described by the dictionary and its value is not read as a local set.

#include "Tessel/KLV/Key.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/Platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tessel::DataIO {
class DataSink;
} // namespace Tessel::DataIO

namespace Tessel::Metadata {

class DarkMetadataSet : public Platform::MallocAllocated {
public:
    // `berLength` is the octet count of the BER length the triplet had (or is to
    // have); `value` may be null (no value bytes).
    DarkMetadataSet(const KLV::Key& key, std::uint8_t berLength, std::unique_ptr<KLV::Value> value);

    const KLV::Key& key() const noexcept { return key_; }
    // The octet count as given.
    std::uint8_t berLength() const noexcept { return berLength_; }
    // The value, or null.
    const KLV::Value* value() const noexcept { return value_.get(); }

    // Byte count of the triplet: key, BER length, value. The length is coded in
    // berLength() octets when that count (1 to 9) can code it, else in the minimal
    // count.
    std::size_t serializedSize() const;
    // Writes the triplet serializedSize counts; fails as the sink does.
    void serialize(DataIO::DataSink& sink) const;

private:
    std::uint8_t writtenBEROctetCount() const;

    KLV::Key key_;
    std::uint8_t berLength_;
    std::unique_ptr<KLV::Value> value_;
};

} // namespace Tessel::Metadata
