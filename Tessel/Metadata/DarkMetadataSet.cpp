/*
 * Writes a triplet back from its stored key and raw value, treating a null value as length 0. Size
 * and output both take the length's octet count from writtenBEROctetCount, which keeps
 * serializedSize equal to what serialize writes.
 */
#include "Tessel/Metadata/DarkMetadataSet.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/Metadata/BEROctetCount.h"

namespace Tessel::Metadata {

DarkMetadataSet::DarkMetadataSet(const KLV::Key& key, std::uint8_t berLength,
                                 std::unique_ptr<KLV::Value> value)
    : key_(key), berLength_(berLength), value_(std::move(value)) {
}

std::size_t DarkMetadataSet::serializedSize() const {
    return KLV::Key::serializedSize() + writtenBEROctetCount() +
           (value_ ? value_->serializedSize() : 0);
}

void DarkMetadataSet::serialize(DataIO::DataSink& sink) const {
    key_.write(sink);
    KLV::writeBERLength(sink, value_ ? value_->serializedSize() : 0, writtenBEROctetCount());
    if (value_)
        value_->write(sink);
}

std::uint8_t DarkMetadataSet::writtenBEROctetCount() const {
    // A value of 200 bytes needs two octets, so a stored count of 1 becomes 2, while a stored 4 is
    // kept.
    return berOctetCountFor(berLength_, value_ ? value_->serializedSize() : 0);
}

} // namespace Tessel::Metadata
