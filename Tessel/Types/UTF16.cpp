/*
 * Checks that a character fits 16 bits when it is built from a wchar_t, and moves it to and from
 * two big-endian bytes.
 */
#include "Tessel/Types/UTF16.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"

#include <iomanip>

namespace Tessel::Types {

UTF16::UTF16(wchar_t value) : value_(value) {
    // Where wchar_t has 32 bits, the cast in write would otherwise cut off the upper half.
    if (static_cast<std::uint32_t>(value) > 0xFFFF)
        TESSEL_THROW(Exceptions::InvalidFormat, L"character U+"
                                                    << std::hex << std::uppercase
                                                    << static_cast<std::uint32_t>(value)
                                                    << L" does not fit one UTF-16 code unit");
}

// The comma operator makes the size check run before the read.
UTF16::UTF16(DataIO::DataSource& source, std::size_t size)
    : value_((requireFixedSize(Identifiers::UTF16, size),
              static_cast<wchar_t>(DataIO::readBigEndian<std::uint16_t>(source)))) {
}

void UTF16::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, static_cast<std::uint16_t>(value_));
}

} // namespace Tessel::Types
