/*
 * Converts a partition pack between its KLV bytes and the PartitionPack struct. Kind and status
 * travel in the key, the other fields in the value: a run of fixed size, then the batch of essence
 * container labels. Decoding and writing go through the fields in the same order, and
 * partitionPackSize adds up the same parts, so a change to the layout has to be made in all three
 * and in fixedFieldsSize.
 */
#include "Tessel/MXF/PartitionPack.h"

#include "Tessel/DataIO/BigEndian.h"
#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/LabelBatch.h"

namespace Tessel::MXF {

namespace {

// MajorVersion .. OperationalPattern.
constexpr std::size_t fixedFieldsSize = 2 + 2 + 4 + 8 + 8 + 8 + 8 + 8 + 4 + 8 + 4 + 16;
// Counts the whole length field, since partitionPackSize adds it directly to the key and value
// sizes.
constexpr std::uint8_t packBEROctetCount = 4;

} // namespace

bool operator==(const PartitionPack& a, const PartitionPack& b) noexcept {
    // fileOffset and packSize are left out: they tell where a pack was read, so equal packs found
    // at different places still compare equal.
    return a.kind == b.kind && a.status.closed == b.status.closed &&
           a.status.complete == b.status.complete && a.majorVersion == b.majorVersion &&
           a.minorVersion == b.minorVersion && a.kagSize == b.kagSize &&
           a.thisPartition == b.thisPartition && a.previousPartition == b.previousPartition &&
           a.footerPartition == b.footerPartition && a.headerByteCount == b.headerByteCount &&
           a.indexByteCount == b.indexByteCount && a.indexSID == b.indexSID &&
           a.bodyOffset == b.bodyOffset && a.bodySID == b.bodySID &&
           a.operationalPattern == b.operationalPattern &&
           a.essenceContainers == b.essenceContainers;
}

const wchar_t* partitionKindName(PartitionKind kind) noexcept {
    switch (kind) {
    case PartitionKind::Header:
        return L"Header";
    case PartitionKind::Body:
        return L"Body";
    case PartitionKind::Footer:
        return L"Footer";
    }
    // Reached only by a value outside the enumerators, which a cast such as the one in
    // partitionKindOfKey could yield for an unchecked key.
    return L"Unknown";
}

const wchar_t* partitionStatusName(PartitionStatus status) noexcept {
    if (status.closed)
        return status.complete ? L"ClosedComplete" : L"ClosedIncomplete";
    return status.complete ? L"OpenComplete" : L"OpenIncomplete";
}

PartitionPack decodePartitionPack(const KLV::Key& key, const std::uint8_t* value,
                                  std::size_t length, std::uint64_t packOffset,
                                  std::uint64_t packSize) {
    // The kind and status decoders below do not check the key themselves.
    TESSEL_ASSERT(isPartitionPackKey(key));
    // The fixed fields add up to 80 bytes. Passing this check also keeps `length -
    // fixedFieldsSize` below from wrapping around; a value of exactly 80 bytes leaves 0 bytes for
    // the batch.
    if (length < fixedFieldsSize)
        TESSEL_THROW(Exceptions::InvalidLength, L"partition pack at offset "
                                                    << packOffset << L": its value holds " << length
                                                    << L" bytes, its fixed fields need "
                                                    << fixedFieldsSize);
    PartitionPack pack;
    pack.kind = partitionKindOfKey(key);
    pack.status = partitionStatusOfKey(key);
    pack.fileOffset = packOffset;
    pack.packSize = packSize;

    DataIO::Memory::MemoryDataSource source(value, length);
    using DataIO::readBigEndian;
    // Each read advances `source`, so these statements must stay in the order of the fields in the
    // file.
    pack.majorVersion = readBigEndian<std::uint16_t>(source);
    pack.minorVersion = readBigEndian<std::uint16_t>(source);
    pack.kagSize = readBigEndian<std::uint32_t>(source);
    pack.thisPartition = readBigEndian<std::uint64_t>(source);
    pack.previousPartition = readBigEndian<std::uint64_t>(source);
    pack.footerPartition = readBigEndian<std::uint64_t>(source);
    pack.headerByteCount = readBigEndian<std::uint64_t>(source);
    pack.indexByteCount = readBigEndian<std::uint64_t>(source);
    pack.indexSID = readBigEndian<std::uint32_t>(source);
    pack.bodyOffset = readBigEndian<std::uint64_t>(source);
    pack.bodySID = readBigEndian<std::uint32_t>(source);
    pack.operationalPattern = KLV::Key::read(source);
    // The third argument is the batch's file offset, for error messages. packSize - length is the
    // size of key and length field: with a pack at 1000, packSize 124 and length 104, the batch
    // starts at 1000 + 20 + 80 = 1100.
    pack.essenceContainers = decodeLabelBatch(value + fixedFieldsSize, length - fixedFieldsSize,
                                              packOffset + (packSize - length) + fixedFieldsSize,
                                              L"EssenceContainers of the partition pack");
    return pack;
}

std::size_t partitionPackSize(const PartitionPack& pack) noexcept {
    return KLV::Key::serializedSize() + packBEROctetCount + fixedFieldsSize +
           labelBatchSize(pack.essenceContainers);
}

void writePartitionPack(DataIO::DataSink& sink, const PartitionPack& pack) {
    partitionPackKey(pack.kind, pack.status).write(sink);
    // The length precedes the value, so it is computed from the label count before any field is
    // written.
    KLV::writeBERLength(sink, fixedFieldsSize + labelBatchSize(pack.essenceContainers),
                        packBEROctetCount);
    using DataIO::writeBigEndian;
    // Same order and widths as the reads in decodePartitionPack.
    writeBigEndian(sink, pack.majorVersion);
    writeBigEndian(sink, pack.minorVersion);
    writeBigEndian(sink, pack.kagSize);
    writeBigEndian(sink, pack.thisPartition);
    writeBigEndian(sink, pack.previousPartition);
    writeBigEndian(sink, pack.footerPartition);
    writeBigEndian(sink, pack.headerByteCount);
    writeBigEndian(sink, pack.indexByteCount);
    writeBigEndian(sink, pack.indexSID);
    writeBigEndian(sink, pack.bodyOffset);
    writeBigEndian(sink, pack.bodySID);
    pack.operationalPattern.write(sink);
    writeLabelBatch(sink, pack.essenceContainers);
}

} // namespace Tessel::MXF
