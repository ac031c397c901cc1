/*
 * Copies a narrow string to and from KLV byte for byte, with no terminator or length prefix, so
 * the reader must be given the size.
 */
#include "Tessel/Types/ISO7String.h"

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/KLV/Value.h"

namespace Tessel::Types {

ISO7String::ISO7String(DataIO::DataSource& source, std::size_t size) {
    const KLV::Value bytes(source, size);
    value_.assign(bytes.bytes().begin(), bytes.bytes().end());
}

void ISO7String::write(DataIO::DataSink& sink) const {
    sink.write(reinterpret_cast<const std::uint8_t*>(value_.data()), value_.size());
}

} // namespace Tessel::Types
