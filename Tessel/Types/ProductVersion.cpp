/*
 * Reads and writes five 16-bit numbers in one fixed order.
 */
#include "Tessel/Types/ProductVersion.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

ProductVersion::ProductVersion(DataIO::DataSource& source, std::size_t size) {
    requireFixedSize(Identifiers::ProductVersion, size);
    major_ = DataIO::readBigEndian<std::uint16_t>(source);
    minor_ = DataIO::readBigEndian<std::uint16_t>(source);
    patch_ = DataIO::readBigEndian<std::uint16_t>(source);
    build_ = DataIO::readBigEndian<std::uint16_t>(source);
    // The enumeration has a fixed 16-bit underlying type, so an unlisted number such as 7 survives
    // the cast and is written back as 7.
    release_ = static_cast<ReleaseVersion>(DataIO::readBigEndian<std::uint16_t>(source));
}

void ProductVersion::write(DataIO::DataSink& sink) const {
    // The braced list needs a single element type, so the scoped enumeration is cast explicitly.
    for (std::uint16_t part :
         {major_, minor_, patch_, build_, static_cast<std::uint16_t>(release_)})
        DataIO::writeBigEndian(sink, part);
}

} // namespace Tessel::Types
