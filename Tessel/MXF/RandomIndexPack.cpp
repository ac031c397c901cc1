/*
 * Converts the table of partition offsets between its byte form and a vector of entries. The
 * decoder takes the value alone and is told the size of the whole pack, while the writer emits the
 * whole pack, key included. Both rely on the same two size constants, and the closing length field
 * that the decoder compares is the one the writer takes from the size function.
 */
#include "Tessel/MXF/RandomIndexPack.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MXF/PackKeys.h"

namespace Tessel::MXF {

namespace {

constexpr std::size_t entrySize = 4 + 8;
constexpr std::size_t overallLengthSize = 4;

} // namespace

std::vector<RandomIndexEntry> decodeRandomIndexPack(const std::uint8_t* value, std::size_t length,
                                                    std::uint64_t packOffset,
                                                    std::uint64_t packSize) {
    // The first test guards the subtraction, which would wrap round for fewer than 4 bytes. A
    // value of 28 bytes leaves 24, so two entries; 4 bytes give an empty table; 27 are refused.
    if (length < overallLengthSize || (length - overallLengthSize) % entrySize != 0)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"random index pack at offset "
                         << packOffset << L": a value of " << length
                         << L" bytes is not 12-byte entries and a 4-byte overall length");
    DataIO::Memory::MemoryDataSource source(value, length);
    std::vector<RandomIndexEntry> entries((length - overallLengthSize) / entrySize);
    for (auto& entry : entries) {
        entry.bodySID = DataIO::readBigEndian<std::uint32_t>(source);
        entry.byteOffset = DataIO::readBigEndian<std::uint64_t>(source);
    }
    const auto overallLength = DataIO::readBigEndian<std::uint32_t>(source);
    // The field has 32 bits, so a pack of 4 GiB or more cannot match.
    if (overallLength != packSize)
        TESSEL_THROW(Exceptions::InvalidFormat, L"random index pack at offset "
                                                    << packOffset << L": its overall length "
                                                    << overallLength << L" differs from its size "
                                                    << packSize);
    return entries;
}

std::size_t randomIndexPackSize(std::size_t entryCount, std::uint8_t berOctetCount) noexcept {
    return KLV::Key::serializedSize() + berOctetCount + entryCount * entrySize + overallLengthSize;
}

void writeRandomIndexPack(DataIO::DataSink& sink, const std::vector<RandomIndexEntry>& entries,
                          std::uint8_t berOctetCount) {
    randomIndexPackKey().write(sink);
    KLV::writeBERLength(sink, entries.size() * entrySize + overallLengthSize, berOctetCount);
    for (const auto& entry : entries) {
        DataIO::writeBigEndian(sink, entry.bodySID);
        DataIO::writeBigEndian(sink, entry.byteOffset);
    }
    // Unlike the BER length above, this total also counts the key and the BER octets. Two entries
    // with four octets give 4 + 24 + 4 = 32 bytes on top of the key.
    DataIO::writeBigEndian(
        sink, static_cast<std::uint32_t>(randomIndexPackSize(entries.size(), berOctetCount)));
}

} // namespace Tessel::MXF
