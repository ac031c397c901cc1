/*
 * Reads and writes one leading byte and a tail that takes whatever the KLV size leaves.
 */
#include "Tessel/Types/J2KQuantisationDefault.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

J2KQuantisationDefault::J2KQuantisationDefault(std::uint8_t sqcd, const std::uint8_t* sPgcd,
                                               std::size_t count)
    : sqcd_(sqcd), sPgcd_(sPgcd, count) {
}

J2KQuantisationDefault::J2KQuantisationDefault(DataIO::DataSource& source, std::size_t size) {
    // Guarantees that size - 1 cannot wrap below zero; a size of exactly 1 is valid and gives an
    // empty sPgcd.
    requireMinimumSize(Identifiers::J2KQuantisationDefault, 1, size);
    sqcd_ = DataIO::readBigEndian<std::uint8_t>(source);
    sPgcd_ = KLV::Value(source, size - 1);
}

void J2KQuantisationDefault::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, sqcd_);
    sPgcd_.write(sink);
}

} // namespace Tessel::Types
