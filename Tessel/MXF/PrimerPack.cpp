/*
 * Converts the primer pack between KLV bytes and a list of entries. Its value is a batch: a 32-bit
 * entry count, a 32-bit entry size, then the entries, each a 2-byte local tag and a 16-byte label.
 * Decoding accepts only a value that the batch fills exactly, and takes tags and labels as they
 * come, without looking for duplicates.
 */
#include "Tessel/MXF/PrimerPack.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/PackKeys.h"

namespace Tessel::MXF {

namespace {

constexpr std::size_t batchHeaderSize = 8;
constexpr std::size_t entrySize = 2 + 16;
constexpr std::uint8_t packBEROctetCount = 4;

} // namespace

std::vector<PrimerEntry> decodePrimerPack(const std::uint8_t* value, std::size_t length,
                                          std::uint64_t packOffset) {
    // Makes sure both header fields can be read before `source` is used.
    if (length < batchHeaderSize)
        TESSEL_THROW(Exceptions::InvalidLength, L"primer pack at offset "
                                                    << packOffset << L": its value holds " << length
                                                    << L" bytes, a batch header needs 8");
    DataIO::Memory::MemoryDataSource source(value, length);
    const auto count = DataIO::readBigEndian<std::uint32_t>(source);
    const auto itemSize = DataIO::readBigEndian<std::uint32_t>(source);
    if (itemSize != entrySize)
        TESSEL_THROW(Exceptions::InvalidFormat, L"primer pack at offset "
                                                    << packOffset << L": entries of " << itemSize
                                                    << L" bytes, a primer entry has 18");
    // The count is widened so that the product is computed in 64 bits: a 32-bit product could wrap
    // and match by accident. Three entries need exactly 54 bytes; both missing and surplus bytes
    // are refused.
    if (std::uint64_t{count} * entrySize != source.remaining())
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"primer pack at offset " << packOffset << L": " << count << L" entries need "
                                               << std::uint64_t{count} * entrySize
                                               << L" bytes, its value holds " << source.remaining()
                                               << L" after the batch header");
    // Allocated only after the size check, so a false count cannot ask for more entries than the
    // value holds. A count of 0 gives an empty list.
    std::vector<PrimerEntry> entries(count);
    for (auto& entry : entries) {
        entry.localTag = DataIO::readBigEndian<std::uint16_t>(source);
        entry.label = KLV::Key::read(source);
    }
    return entries;
}

std::size_t primerPackSize(std::size_t entryCount) noexcept {
    // For two entries: 16 + 4 + 8 + 2 × 18 = 64 bytes.
    return KLV::Key::serializedSize() + packBEROctetCount + batchHeaderSize +
           entryCount * entrySize;
}

void writePrimerPack(DataIO::DataSink& sink, const std::vector<PrimerEntry>& entries) {
    primerPackKey().write(sink);
    // The length covers the batch header and the entries, not the key or the length field itself.
    KLV::writeBERLength(sink, batchHeaderSize + entries.size() * entrySize, packBEROctetCount);
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(entries.size()));
    DataIO::writeBigEndian(sink, static_cast<std::uint32_t>(entrySize));
    for (const auto& entry : entries) {
        DataIO::writeBigEndian(sink, entry.localTag);
        entry.label.write(sink);
    }
}

} // namespace Tessel::MXF
