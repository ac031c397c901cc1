#pragma once

// The primer pack: the local tag ⇄ universal label table of a partition's header
// metadata, as KLV bytes.

#include "Tessel/KLV/Key.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::MXF {

struct PrimerEntry {
    std::uint16_t localTag = 0;
    KLV::Key label;
};

// Decodes the value of a primer pack (`length` bytes at `value`; the pack's key is at
// file offset `packOffset`), entries in file order. Throws Exceptions::InvalidLength "primer pack
// at offset O: ..." when the batch header is cut short or count × 18 differs from the bytes after
// it, Exceptions::InvalidFormat "primer pack at offset O: entries of N bytes, a primer entry has
// 18" for another entry size.
std::vector<PrimerEntry> decodePrimerPack(const std::uint8_t* value, std::size_t length,
                                          std::uint64_t packOffset);

// Byte count of a primer pack of `entryCount` entries as writePrimerPack writes it.
std::size_t primerPackSize(std::size_t entryCount) noexcept;
// Writes the whole pack (key, 4-octet BER length, batch); fails as DataSink::write does.
void writePrimerPack(DataIO::DataSink& sink, const std::vector<PrimerEntry>& entries);

} // namespace Tessel::MXF
