/*
 * Any nonzero byte reads as true and is written as 1, so 0x7f comes back as 0x01.
 */
#include "Tessel/Types/Boolean.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

// The comma operator checks the size before a byte is taken from the source.
Boolean::Boolean(DataIO::DataSource& source, std::size_t size)
    : value_((requireFixedSize(Identifiers::Boolean, size),
              DataIO::readBigEndian<std::uint8_t>(source) != 0)) {
}

void Boolean::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian<std::uint8_t>(sink, value_ ? 1 : 0);
}

} // namespace Tessel::Types
