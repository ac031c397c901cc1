#pragma once

// BER coding of KLV lengths: the short form (one byte below 0x80) and the long form
// (0x80 + n, then n big-endian length bytes, n from 1 to 8). The octet count of a
// coded length is its whole byte count, 1 to 9.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
class DataSource;
} // namespace Tessel::DataIO

namespace Tessel::KLV {

struct BERLength {
    std::uint64_t value = 0;
    std::uint8_t octetCount = 0; // bytes of the coded form, 1 to 9
};

// The octet count of the shortest coding of `value` (1 below 128).
std::uint8_t minimalBEROctetCount(std::uint64_t value) noexcept;

// Codes `value` in `octetCount` bytes, or in the minimal count when `octetCount` is 0.
// Throws Exceptions::InvalidLength "a BER length of N octets cannot code V" when the
// requested count is above 9 or too small for the value.
std::vector<std::uint8_t> encodeBERLength(std::uint64_t value, std::uint8_t octetCount = 0);

// Writes the coding of encodeBERLength; fails as it and DataSink::write do.
void writeBERLength(DataIO::DataSink& sink, std::uint64_t value, std::uint8_t octetCount = 0);

// Decodes the BER length at the start of the `available` bytes at `bytes`. Throws
// Exceptions::InvalidFormat "indefinite BER length" for 0x80 and "BER length of N
// octets is longer than 9" for a first byte above 0x88; Exceptions::InvalidLength
// "BER length needs N bytes, only M remain" when the bytes end inside the coding.
BERLength decodeBERLength(const std::uint8_t* bytes, std::size_t available);

// Reads a BER length from `source`; fails as decodeBERLength does, the messages naming
// the source offset at which the length starts.
BERLength readBERLength(DataIO::DataSource& source);

} // namespace Tessel::KLV
