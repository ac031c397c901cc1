#pragma once

// A date and time: year (16 bits), month, day, hour, minute, second and quarter
// milliseconds (one byte each) in KLV, so milliseconds are kept to a multiple of 4 there.

#include "Tessel/Types/ValueType.h"

#include <cstdint>

namespace Tessel::Types {

class Timestamp : public ValueType<Timestamp, SimpleDataType, Identifiers::Timestamp> {
public:
    Timestamp() noexcept = default;
    // Throws Exceptions::InvalidFormat "Timestamp milliseconds N do not fit the KLV form
    // (at most 1023)" above 1023, the most that quarter milliseconds in one byte hold.
    Timestamp(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
              std::uint8_t minute, std::uint8_t second, std::uint16_t milliSecond);
    // Reads the KLV form; fails as requireFixedSize and DataSource::read do.
    Timestamp(DataIO::DataSource& source, std::size_t size);

    std::uint16_t year() const noexcept { return year_; }
    std::uint8_t month() const noexcept { return month_; }
    std::uint8_t day() const noexcept { return day_; }
    std::uint8_t hour() const noexcept { return hour_; }
    std::uint8_t minute() const noexcept { return minute_; }
    std::uint8_t second() const noexcept { return second_; }
    std::uint16_t milliSecond() const noexcept { return milliSecond_; }

    std::size_t serializedSize() const override { return 8; }
    // Writes milliSecond() / 4 as the quarter-millisecond byte.
    void write(DataIO::DataSink& sink) const override;

private:
    std::uint16_t year_ = 0;
    std::uint8_t month_ = 0;
    std::uint8_t day_ = 0;
    std::uint8_t hour_ = 0;
    std::uint8_t minute_ = 0;
    std::uint8_t second_ = 0;
    std::uint16_t milliSecond_ = 0;
};

} // namespace Tessel::Types
