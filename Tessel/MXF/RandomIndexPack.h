#pragma once

// The random index pack at the end of an MXF file: where each partition starts.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

struct RandomIndexEntry {
    std::uint32_t bodySID = 0;
    std::uint64_t byteOffset = 0; // ThisPartition of the partition
};

// Decodes the value of a random index pack (`length` bytes at `value`; the pack's key is
// at file offset `packOffset`): the entries, then the pack's overall length, which must equal
// `packSize`. Throws Exceptions::InvalidLength "random index pack at offset O: ..."
// when the value is not a whole number of 12-byte entries plus the 4-byte length,
// Exceptions::InvalidFormat "random index pack at offset O: ..." when the overall
// length differs from `packSize`.
std::vector<RandomIndexEntry> decodeRandomIndexPack(const std::uint8_t* value, std::size_t length,
                                                    std::uint64_t packOffset,
                                                    std::uint64_t packSize);

// Byte count of a pack of `entryCount` entries as writeRandomIndexPack writes it.
std::size_t randomIndexPackSize(std::size_t entryCount, std::uint8_t berOctetCount = 4) noexcept;
// Writes the whole pack (key, BER length of `berOctetCount` octets, entries, overall
// length); fails as KLV::writeBERLength and DataSink::write do.
void writeRandomIndexPack(DataIO::DataSink& sink, const std::vector<RandomIndexEntry>& entries,
                          std::uint8_t berOctetCount = 4);

} // namespace Tessel::MXF
