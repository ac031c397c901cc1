/*
 * Converts a date and time to and from its eight-byte KLV form. Reading and writing take the
 * fields in the same order, year first and milliseconds last, so a change to one needs the same
 * change in the other. The last byte counts steps of 4 ms, which makes the round trip lossy for
 * milliseconds that are not a multiple of 4.
 */
#include "Tessel/Types/Timestamp.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/Exceptions.h"

namespace Tessel::Types {

namespace {

constexpr std::uint16_t millisecondsPerUnit = 4;
// 255 * 4 + 3 = 1023, the largest value whose quotient by 4 still fits one byte.
constexpr std::uint16_t largestMilliSecond = 255 * millisecondsPerUnit + millisecondsPerUnit - 1;

} // namespace

Timestamp::Timestamp(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                     std::uint8_t minute, std::uint8_t second, std::uint16_t milliSecond)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second),
      milliSecond_(milliSecond) {
    // Without this limit the byte cast in write would wrap: 1024 / 4 = 256 would be stored as 0.
    if (milliSecond > largestMilliSecond)
        TESSEL_THROW(Exceptions::InvalidFormat, L"Timestamp milliseconds "
                                                    << milliSecond
                                                    << L" do not fit the KLV form (at most "
                                                    << largestMilliSecond << L")");
}

Timestamp::Timestamp(DataIO::DataSource& source, std::size_t size) {
    // Checked before the first read, so a wrong size consumes nothing from the source.
    requireFixedSize(Identifiers::Timestamp, size);
    year_ = DataIO::readBigEndian<std::uint16_t>(source);
    month_ = DataIO::readBigEndian<std::uint8_t>(source);
    day_ = DataIO::readBigEndian<std::uint8_t>(source);
    hour_ = DataIO::readBigEndian<std::uint8_t>(source);
    minute_ = DataIO::readBigEndian<std::uint8_t>(source);
    second_ = DataIO::readBigEndian<std::uint8_t>(source);
    // A byte of 249 becomes 996.
    milliSecond_ = static_cast<std::uint16_t>(DataIO::readBigEndian<std::uint8_t>(source) *
                                              millisecondsPerUnit);
}

void Timestamp::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, year_);
    // The division drops the remainder: 999 / 4 = 249, which reads back as 996.
    for (std::uint8_t part : {month_, day_, hour_, minute_, second_,
                              static_cast<std::uint8_t>(milliSecond_ / millisecondsPerUnit)})
        DataIO::writeBigEndian(sink, part);
}

} // namespace Tessel::Types
