/*
 * Reads and writes three bytes in one fixed order, which the constructor and write() must share
 * for a value to survive a round trip.
 */
#include "Tessel/Types/J2KPictureComponent.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

J2KPictureComponent::J2KPictureComponent(DataIO::DataSource& source, std::size_t size) {
    requireFixedSize(Identifiers::J2KPictureComponent, size);
    sSizi_ = DataIO::readBigEndian<std::uint8_t>(source);
    xRSizi_ = DataIO::readBigEndian<std::uint8_t>(source);
    yRSizi_ = DataIO::readBigEndian<std::uint8_t>(source);
}

void J2KPictureComponent::write(DataIO::DataSink& sink) const {
    // The list order is the byte order in KLV.
    for (std::uint8_t part : {sSizi_, xRSizi_, yRSizi_})
        DataIO::writeBigEndian(sink, part);
}

} // namespace Tessel::Types
