/*
 * Fills an owned byte vector from memory or from a source, and writes it back out unchanged.
 */
#include "Tessel/KLV/Value.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/DataIO/DataSource.h"
#include "Tessel/Exceptions.h"

namespace Tessel::KLV {

Value::Value(const std::uint8_t* bytes, std::size_t count)
    : bytes_(count == 0 ? std::vector<std::uint8_t>()
                        : std::vector<std::uint8_t>(bytes, bytes + count)) {
}

Value::Value(DataIO::DataSource& source, std::uint64_t count) {
    // Checking before the resize keeps a huge declared length from causing a huge allocation: a
    // count of 1000 with 20 bytes left throws here.
    if (count > source.remaining())
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"cannot read " << count << L" bytes at offset " << source.position()
                                     << L": only " << source.remaining() << L" remain");
    bytes_.resize(static_cast<std::size_t>(count));
    source.read(bytes_.data(), bytes_.size());
}

void Value::write(DataIO::DataSink& sink) const {
    sink.write(bytes_.data(), bytes_.size());
}

} // namespace Tessel::KLV
