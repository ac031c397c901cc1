/*
 * Reads and writes a fixed head of two fields followed by a tail whose length is known only from
 * the KLV size.
 */
#include "Tessel/Types/J2KCodingStyleDefault.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

namespace {

// One byte of scod and four of sGcod; serializedSize() repeats this 5 as a literal and must agree.
constexpr std::size_t fixedPart = 5;

} // namespace

J2KCodingStyleDefault::J2KCodingStyleDefault(std::uint8_t scod, std::uint32_t sGcod,
                                             const std::uint8_t* spcod, std::size_t count)
    : scod_(scod), sGcod_(sGcod), spcod_(spcod, count) {
}

J2KCodingStyleDefault::J2KCodingStyleDefault(DataIO::DataSource& source, std::size_t size) {
    // Must precede the subtraction below, which is unsigned: a size of 4 would wrap to a huge
    // count, while 12 leaves 7 bytes for spcod.
    requireMinimumSize(Identifiers::J2KCodingStyleDefault, fixedPart, size);
    scod_ = DataIO::readBigEndian<std::uint8_t>(source);
    sGcod_ = DataIO::readBigEndian<std::uint32_t>(source);
    spcod_ = KLV::Value(source, size - fixedPart);
}

void J2KCodingStyleDefault::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, scod_);
    DataIO::writeBigEndian(sink, sGcod_);
    spcod_.write(sink);
}

} // namespace Tessel::Types
