/*
 * Reads and writes a version as two single bytes, in the same order both ways.
 */
#include "Tessel/Types/VersionType.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

VersionType::VersionType(DataIO::DataSource& source, std::size_t size) {
    // Rejects a size other than 2 before any byte is consumed.
    requireFixedSize(Identifiers::VersionType, size);
    major_ = DataIO::readBigEndian<std::uint8_t>(source);
    minor_ = DataIO::readBigEndian<std::uint8_t>(source);
}

void VersionType::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, major_);
    DataIO::writeBigEndian(sink, minor_);
}

} // namespace Tessel::Types
