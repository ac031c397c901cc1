/*
 * Reads the structure of an MXF file: it finds the header partition pack behind a possible run-in,
 * then lists or chooses partitions and loads their header metadata. The constructor sets the
 * run-in size and the header pack, which the other methods rely on. Partition offsets count from
 * the end of the run-in and file offsets from the first byte; readPartitionPackAt converts the one
 * into the other. The methods that need the footer or the list of partitions refuse a stream
 * first, while the header partition stays available without seeking.
 */
#include "Tessel/MXF/MXFFile.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/BER.h"
#include "Tessel/MXF/OffsetContext.h"

#include <algorithm>
#include <sstream>

namespace Tessel::MXF {

namespace {

// A 16-byte key and the longest BER length: one leading byte and eight bytes of number.
constexpr std::size_t maximumKLVHeaderSize = 16 + 9;
constexpr std::size_t randomIndexPackLengthSize = 4;

} // namespace

MXFFile MXFFile::open(const std::string& path) {
    return MXFFile(RandomAccessInput::openFile(path));
}

MXFFile::MXFFile(RandomAccessInput input) : input_(std::move(input)) {
    // The buffer exceeds the longest run-in by one prefix, so a pack that starts exactly at offset
    // 65536 is still found. The resize then drops what a shorter file could not supply.
    std::vector<std::uint8_t> start(maximumRunInSize + partitionPackPrefixSize);
    start.resize(input_.readUpTo(0, start.data(), start.size()));
    std::size_t position = 0;
    // The bound is written as a sum because a file shorter than the prefix would make a
    // subtraction wrap.
    while (position + partitionPackPrefixSize <= start.size() &&
           !hasPartitionPackPrefix(start.data() + position))
        ++position;
    if (position + partitionPackPrefixSize > start.size())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"no header partition pack in the first " << maximumRunInSize << L" bytes");
    // This must be set before readPartitionPackAt(0) below, which adds it to find the pack.
    runInSize_ = position;
    // The kind is checked on the key alone, before the pack is decoded, so a file that starts with
    // another kind gets this message and not one about the pack's fields.
    const auto first = readKLVHeader(position);
    if (!isPartitionPackKey(first.key) || partitionKindOfKey(first.key) != PartitionKind::Header)
        TESSEL_THROW(Exceptions::InvalidFormat, L"the first partition pack, at offset "
                                                    << position
                                                    << L", is not a header partition pack");
    header_ = readPartitionPackAt(0);
}

MXFFile::KLVHeader MXFFile::readKLVHeader(std::uint64_t fileOffset) const {
    if (fileOffset > input_.size())
        TESSEL_THROW(Exceptions::InvalidLength, L"offset " << fileOffset
                                                           << L" lies past the end of the file ("
                                                           << input_.size() << L" bytes)");
    std::uint8_t bytes[maximumKLVHeaderSize];
    const auto available = input_.readUpTo(fileOffset, bytes, maximumKLVHeaderSize);
    // The shortest header is 17 bytes, a key and one length byte. A longer BER length that is cut
    // short is left to the decoder, which sees just the bytes that were read.
    if (available < KLV::Key::serializedSize() + 1)
        TESSEL_THROW(Exceptions::InvalidLength, L"truncated KLV at offset "
                                                    << fileOffset << L": the file ends after "
                                                    << available << L" bytes");
    KLVHeader header;
    header.fileOffset = fileOffset;
    KLV::Key::Bytes keyBytes;
    std::copy_n(bytes, keyBytes.size(), keyBytes.begin());
    header.key = KLV::Key(keyBytes);
    const auto length = withOffsetContext(
        fileOffset, L"KLV", [&] { return KLV::decodeBERLength(bytes + 16, available - 16); });
    header.berOctetCount = length.octetCount;
    header.length = length.value;
    const auto valueOffset = fileOffset + 16 + length.octetCount;
    // Comparing with the bytes left, and not adding the length to the offset, keeps a huge coded
    // length from wrapping round and passing. Callers can then read or skip the value without
    // checking it again.
    if (length.value > input_.size() - valueOffset)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"KLV at offset " << fileOffset << L": a value of " << length.value
                                       << L" bytes runs past the end of the file ("
                                       << input_.size() - valueOffset << L" bytes remain)");
    return header;
}

PartitionPack MXFFile::readPartitionPackAtFileOffset(std::uint64_t fileOffset) const {
    const auto header = readKLVHeader(fileOffset);
    if (!isPartitionPackKey(header.key))
        TESSEL_THROW(Exceptions::InvalidFormat, L"no partition pack at offset " << fileOffset);
    const auto value = input_.readBytes(fileOffset + 16 + header.berOctetCount, header.length);
    return decodePartitionPack(header.key, value.data(), value.size(), fileOffset,
                               header.totalSize());
}

PartitionPack MXFFile::readPartitionPackAt(std::uint64_t partitionOffset) const {
    // Checked before the run-in is added, so the sum below cannot overflow or pass the end of the
    // file.
    if (partitionOffset > input_.size() - runInSize_)
        TESSEL_THROW(Exceptions::InvalidFormat, L"no partition pack at offset "
                                                    << partitionOffset
                                                    << L": the file ends before it");
    auto pack = readPartitionPackAtFileOffset(runInSize_ + partitionOffset);
    // A pack that names another position means that the offset which led here, or the pack itself,
    // is wrong. For the header partition this requires ThisPartition to be 0.
    if (pack.thisPartition != partitionOffset)
        TESSEL_THROW(Exceptions::InvalidFormat, L"the partition pack at offset "
                                                    << pack.fileOffset << L" says ThisPartition is "
                                                    << pack.thisPartition << L", expected "
                                                    << partitionOffset);
    return pack;
}

// Works back from the end: the last four bytes give the pack's overall size, and so its start.
// Until a random index pack key is found there, a mismatch means that the file has no such pack,
// since those bytes may belong to anything; after that, a mismatch is an error.
std::optional<RandomIndex> MXFFile::randomIndexPack() const {
    const auto size = input_.size();
    if (size - runInSize_ < header_.packSize + randomIndexPackLengthSize)
        return std::nullopt;
    std::uint8_t lengthBytes[randomIndexPackLengthSize];
    input_.read(size - randomIndexPackLengthSize, lengthBytes, randomIndexPackLengthSize);
    // Big-endian: 00 00 00 64 gives 100, so in a file of 10000 bytes the key should start at 9900.
    const std::uint64_t packSize = (std::uint64_t{lengthBytes[0]} << 24) |
                                   (std::uint64_t{lengthBytes[1]} << 16) |
                                   (std::uint64_t{lengthBytes[2]} << 8) | lengthBytes[3];
    // The smallest size is 21: key, one length byte and the four closing bytes. The upper bound
    // keeps the pack from reaching back into the header partition pack or the run-in.
    if (packSize < KLV::Key::serializedSize() + 1 + randomIndexPackLengthSize ||
        packSize > size - runInSize_ - header_.packSize)
        return std::nullopt;
    const auto packOffset = size - packSize;
    std::uint8_t keyBytes[16];
    input_.read(packOffset, keyBytes, sizeof keyBytes);
    KLV::Key::Bytes key;
    std::copy_n(keyBytes, key.size(), key.begin());
    if (!isRandomIndexPackKey(KLV::Key(key)))
        return std::nullopt;

    const auto header = readKLVHeader(packOffset);
    // The size is coded twice, in the KLV length and in the closing four bytes, and the two must
    // agree for the pack to end exactly at the end of the file.
    if (header.totalSize() != packSize)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"random index pack at offset "
                         << packOffset << L": its KLV holds " << header.totalSize()
                         << L" bytes, its overall length says " << packSize);
    const auto value = input_.readBytes(packOffset + 16 + header.berOctetCount, header.length);
    return RandomIndex{packOffset, header.berOctetCount,
                       decodeRandomIndexPack(value.data(), value.size(), packOffset, packSize)};
}

std::optional<std::vector<PartitionPack>> MXFFile::partitionsFromRandomIndexPack() const {
    const auto index = randomIndexPack();
    if (!index)
        return std::nullopt;
    const auto packOffset = index->fileOffset;
    const auto& entries = index->entries;
    std::vector<PartitionPack> partitions;
    partitions.reserve(entries.size());
    for (const auto& entry : entries) {
        // Strictly increasing offsets give the file order that partitions() promises and also rule
        // out a partition listed twice.
        if (!partitions.empty() && entry.byteOffset <= partitions.back().thisPartition)
            TESSEL_THROW(Exceptions::InvalidFormat, L"random index pack at offset "
                                                        << packOffset << L": partition offset "
                                                        << entry.byteOffset << L" does not follow "
                                                        << partitions.back().thisPartition);
        partitions.push_back(readPartitionPackAt(entry.byteOffset));
    }
    return partitions;
}

// Follows PreviousPartition from the footer down to offset 0, then reverses the result. Packs at
// 5000, 2000 and 0 are met in that order and returned as 0, 2000, 5000.
std::vector<PartitionPack> MXFFile::walkChainBackFrom(std::uint64_t footerOffset) const {
    std::vector<PartitionPack> partitions;
    auto pack = readPartitionPackAt(footerOffset);
    while (pack.thisPartition != 0) {
        const auto previous = pack.previousPartition;
        // Each step must go to a lower offset, which ensures that the loop ends even when the
        // links of a damaged file form a circle.
        if (previous >= pack.thisPartition)
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"the partition pack at offset "
                             << pack.fileOffset << L" says PreviousPartition is " << previous
                             << L", which does not precede it");
        partitions.push_back(std::move(pack));
        pack = readPartitionPackAt(previous);
    }
    partitions.push_back(header_);
    std::reverse(partitions.begin(), partitions.end());
    return partitions;
}

// Steps from KLV to KLV, reading headers and skipping values, so the cost grows with the number of
// KLVs and not with their size. The offset grows by at least 16 each time, so the walk ends.
std::vector<PartitionPack> MXFFile::walkForward() const {
    std::vector<PartitionPack> partitions{header_};
    auto offset = header_.endOffset();
    while (offset < input_.size()) {
        const auto klv = readKLVHeader(offset);
        if (isRandomIndexPackKey(klv.key))
            break;
        // `offset` counts from the start of the file, but readPartitionPackAt expects a partition
        // offset, hence the subtraction.
        if (isPartitionPackKey(klv.key))
            partitions.push_back(readPartitionPackAt(offset - runInSize_));
        offset += klv.totalSize();
    }
    return partitions;
}

void MXFFile::requireRandomAccess(const std::wstring& what) const {
    if (input_.isStream())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     what << L" needs reading the file out of order, which a stream that can only "
                             L"be read forward (a pipe) does not allow: read the file itself, or "
                             L"choose the header partition");
}

// Tries the cheapest source first. An index that is present but broken throws and does not fall
// back to the chain; a footer offset of 0 in the header pack counts as not known and leads to the
// full walk.
std::vector<PartitionPack> MXFFile::partitions() const {
    requireRandomAccess(L"the list of partitions");
    if (auto listed = partitionsFromRandomIndexPack())
        return std::move(*listed);
    if (header_.footerPartition != 0)
        return walkChainBackFrom(header_.footerPartition);
    return walkForward();
}

std::optional<PartitionPack> MXFFile::findFooter() const {
    requireRandomAccess(L"finding the footer partition");
    if (header_.footerPartition != 0) {
        auto footer = readPartitionPackAt(header_.footerPartition);
        // A pack of another kind at the offset the header gives is not an error here; the search
        // goes on through the list of partitions.
        if (footer.kind == PartitionKind::Footer)
            return footer;
    }
    auto all = partitions();
    // The list is in file order, so a footer partition can only count when it comes last.
    if (all.back().kind == PartitionKind::Footer)
        return std::move(all.back());
    return std::nullopt;
}

// Cases that settle on the header partition break out of the switch to the final return; the
// others return or throw inside it.
PartitionPack MXFFile::choosePartition(const PartitionChoice& choice) const {
    switch (choice.kind) {
    case PartitionChoice::Kind::Header:
        break;
    case PartitionChoice::Kind::Footer: {
        auto footer = findFooter();
        if (!footer)
            TESSEL_THROW(Exceptions::InvalidFormat, L"the file has no footer partition");
        return std::move(*footer);
    }
    case PartitionChoice::Kind::Best: {
        // A closed and complete header is taken without looking for the footer, so this choice
        // also works on a stream in that case.
        if (header_.status.closed && header_.status.complete)
            break;
        auto footer = findFooter();
        // A footer without header metadata is no better than an open or incomplete header, so the
        // header partition is then returned.
        if (footer && footer->headerByteCount > 0)
            return std::move(*footer);
        break;
    }
    case PartitionChoice::Kind::Offset: {
        auto all = partitions();
        for (auto& pack : all)
            if (pack.thisPartition == choice.offset)
                return std::move(pack);
        std::wostringstream starts;
        for (std::size_t i = 0; i < all.size(); ++i)
            starts << (i == 0 ? L"" : L", ") << all[i].thisPartition;
        TESSEL_THROW(Exceptions::InvalidFormat, L"no partition starts at offset "
                                                    << choice.offset << L" (partitions start at "
                                                    << starts.str() << L")");
    }
    }
    return header_;
}

HeaderMetadataRegion MXFFile::locateHeaderMetadata(const PartitionPack& pack) const {
    if (pack.headerByteCount == 0)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"the " << partitionKindName(pack.kind) << L" partition at offset "
                             << pack.thisPartition << L" holds no header metadata");
    auto offset = pack.endOffset();
    auto klv = readKLVHeader(offset);
    // Any number of fill items may stand between the pack and the primer pack. `offset` moves with
    // them, so the region starts at the primer pack's key and the fill is not counted in its size.
    while (isFillKey(klv.key)) {
        offset += klv.totalSize();
        klv = readKLVHeader(offset);
    }
    if (!isPrimerPackKey(klv.key))
        TESSEL_THROW(Exceptions::InvalidFormat, L"expected the primer pack at offset "
                                                    << offset << L", found key "
                                                    << klv.key.toString());
    // The header just read at `offset` proves that it lies inside the file, so the subtraction
    // cannot wrap.
    if (pack.headerByteCount > input_.size() - offset)
        TESSEL_THROW(Exceptions::InvalidLength, L"header metadata of "
                                                    << pack.headerByteCount << L" bytes at offset "
                                                    << offset << L" runs past the end of the file ("
                                                    << input_.size() << L" bytes)");
    return HeaderMetadataRegion{offset, pack.headerByteCount};
}

HeaderMetadataBytes MXFFile::readHeaderMetadata(const PartitionPack& pack) const {
    const auto region = locateHeaderMetadata(pack);
    return HeaderMetadataBytes{input_.readBytes(region.fileOffset, region.size), region.fileOffset};
}

} // namespace Tessel::MXF
