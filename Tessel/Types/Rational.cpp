/*
 * Reads and writes the two integers exactly as given: nothing is reduced and a zero denominator is
 * accepted, so 2/4 stays distinct from 1/2.
 */
#include "Tessel/Types/Rational.h"

#include "Tessel/DataIO/BigEndian.h"

namespace Tessel::Types {

Rational::Rational(DataIO::DataSource& source, std::size_t size) {
    requireFixedSize(Identifiers::Rational, size);
    numerator_ = DataIO::readBigEndian<std::int32_t>(source);
    denominator_ = DataIO::readBigEndian<std::int32_t>(source);
}

void Rational::write(DataIO::DataSink& sink) const {
    DataIO::writeBigEndian(sink, numerator_);
    DataIO::writeBigEndian(sink, denominator_);
}

} // namespace Tessel::Types
