/*
 * Parses a header metadata region into the sets of a partition. Both entry points wrap their bytes
 * in a RegionReader and pass it to readRegion, which demands a primer pack, loads its tags into
 * the partition's dictionary and then walks the remaining KLVs up to the region's end. Padding and
 * fill are passed over, usable local sets are split into items, and other KLVs are stored whole as
 * dark sets. References are resolved once, after the last KLV. A KLV's value points into the
 * reader's window, so it has to be used up before the region is read again.
 */
#include "Tessel/MXF/HeaderMetadataReader.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Value.h"
#include "Tessel/MXF/KLVTriplet.h"
#include "Tessel/MXF/OffsetContext.h"
#include "Tessel/MXF/PackKeys.h"
#include "Tessel/MXF/PrimerPack.h"
#include "Tessel/MXF/RandomAccessInput.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UniversalLabel.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace Tessel::MXF {

namespace {

constexpr wchar_t regionName[] = L"header metadata";
constexpr std::size_t itemHeaderSize = 4; // 2-byte tag, 2-byte length

// Keys of local sets with 2-byte tags and 2-byte lengths: 06.0e.2b.34.02.53...
bool isLocalSetKey(const KLV::Key& key) noexcept {
    return key[0] == 0x06 && key[1] == 0x0e && key[2] == 0x2b && key[3] == 0x34 && key[4] == 0x02 &&
           key[5] == 0x53;
}

std::uint16_t bigEndian16(const std::uint8_t* bytes) noexcept {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Reads the length that follows the 2-byte tag. The caller must know that 4 bytes remain at
// `position`, as nothing is checked here.
std::size_t itemLengthAt(const KLVTriplet& klv, std::size_t position) noexcept {
    return bigEndian16(klv.value + position + 2);
}

// The position of the first item of the local set `klv` whose tag and length or whose
// value runs past the set; nothing when the items fill the value exactly.
std::optional<std::size_t> firstItemPastTheSet(const KLVTriplet& klv) noexcept {
    // With 10 value bytes, a first item of length 2 ends at 6 and a second of length 0 ends at 10,
    // an exact fit. Had the first length been 3, the next item would start at 7 with 3 bytes left,
    // and 7 would be returned.
    for (std::size_t position = 0; position < klv.length;) {
        const auto remaining = klv.length - position;
        // The header test must come first: it keeps the length from being read past the set and
        // the subtraction from wrapping below zero.
        if (remaining < itemHeaderSize || itemLengthAt(klv, position) > remaining - itemHeaderSize)
            return position;
        position += itemHeaderSize + itemLengthAt(klv, position);
    }
    return std::nullopt;
}

// Throws Exceptions::InvalidLength for the item at `position`, which runs past `klv`.
[[noreturn]] void throwItemPastTheSet(const KLVTriplet& klv, std::size_t position) {
    const auto offset = klv.valueOffset() + position;
    const auto remaining = klv.length - position;
    // Makes the same distinction as firstItemPastTheSet, so the second message can read the length
    // and subtract the header size.
    if (remaining < itemHeaderSize)
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"local set item at offset "
                         << offset << L": its tag and length need 4 bytes, only " << remaining
                         << L" remain in the set at offset " << klv.offset);
    TESSEL_THROW(Exceptions::InvalidLength,
                 L"local set item at offset "
                     << offset << L": a value of " << itemLengthAt(klv, position)
                     << L" bytes runs past the end of the set at offset " << klv.offset << L" ("
                     << remaining - itemHeaderSize << L" bytes remain)");
}

// Calls `item(tag, value, length, offset)` for every item of the local set `klv`.
// Throws Exceptions::InvalidLength naming the item's offset when an item runs past the
// set, before calling `item` at all.
template <typename ItemAction>
void forEachItem(const KLVTriplet& klv, ItemAction&& item) {
    // Checking the whole set up front lets the loop below read tags and lengths without bounds
    // tests of its own. An empty set passes and yields no items.
    if (const auto fault = firstItemPastTheSet(klv))
        throwItemPastTheSet(klv, *fault);
    for (std::size_t position = 0; position < klv.length;) {
        const auto length = itemLengthAt(klv, position);
        item(bigEndian16(klv.value + position), klv.value + position + itemHeaderSize, length,
             klv.valueOffset() + position);
        position += itemHeaderSize + length;
    }
}

void readPrimer(const KLVTriplet& primer, Metadata::PartitionDictionary& dictionary) {
    const auto entries = decodePrimerPack(primer.value, primer.length, primer.offset);
    // decodePrimerPack is given the offset as an argument, whereas addEntry is not, so the context
    // supplies it for errors raised while entries are added.
    withOffsetContext(primer.offset, L"primer pack", [&] {
        for (const auto& entry : entries)
            dictionary.addEntry(Types::LocalTag(entry.localTag),
                                Types::UniversalLabel(entry.label.bytes()));
    });
}

// The dictionary's name of a set or an element; `fallback` when it has none.
template <typename Entry>
std::wstring nameOf(const Entry* entry, const std::wstring& fallback) {
    if (entry == nullptr || entry->property(L"XMLTagName").empty())
        return fallback;
    return entry->property(L"XMLTagName");
}

// Composes one line of the report. The tag is printed as four hexadecimal digits, so 0x102 appears
// as "0102"; the switch back to decimal keeps a length of 16 from appearing as "10".
std::wstring damagedItemText(const Metadata::MetadataSet& set, const KLVTriplet& klv,
                             std::uint16_t tag, std::size_t length, const std::wstring& damage) {
    const auto& dictionary = set.partition().partitionDictionary();
    const auto element =
        dictionary.dictionary()->findMetaElement(dictionary.find(Types::LocalTag(tag), false));
    std::wostringstream text;
    text << L"set " << nameOf(set.metaMetadataSet(), set.key().toString()) << L" at offset "
         << klv.offset << L", " << nameOf(element.get(), L"item") << L" (local tag " << std::hex
         << std::setw(4) << std::setfill(L'0') << tag << std::dec << L"): " << damage << L"; its "
         << length << L" bytes are kept as they are";
    return text.str();
}

void readLocalSet(const KLVTriplet& klv, Metadata::PartitionMetadata& partition,
                  HeaderMetadataReport& report) {
    auto* set = partition.createParsedMetadataSet(klv.key, klv.berOctetCount);
    forEachItem(klv, [&](std::uint16_t tag, const std::uint8_t* value, std::size_t length,
                         std::uint64_t offset) {
        // Starts empty for each item, so text found in it afterwards belongs to this item. Damage
        // is thus reported and reading goes on, while an exception leaves with the item's offset
        // in its message.
        std::wstring damage;
        withOffsetContext(offset, L"local set item",
                          [&] { set->addParsedItem(tag, value, length, &damage); });
        if (!damage.empty())
            report.damagedValues.push_back(damagedItemText(*set, klv, tag, length, damage));
    });
}

// The bytes are copied into an owned Value because klv.value points into the reader's window,
// which a later read may replace.
void readDarkSet(const KLVTriplet& klv, Metadata::PartitionMetadata& partition) {
    partition.addDarkMetadataSet(std::make_unique<Metadata::DarkMetadataSet>(
        klv.key, klv.berOctetCount, std::make_unique<KLV::Value>(klv.value, klv.length)));
}

// The KLVs of a header metadata region, read one at a time so that memory follows what
// the region really holds. Offsets are the input's; `displacement` turns them into the
// file offsets that messages name.
class RegionReader {
public:
    RegionReader(const RandomAccessInput& input, std::uint64_t start, std::uint64_t size,
                 std::uint64_t displacement)
        : input_(input), end_(start + size), displacement_(displacement) {}

    std::uint64_t end() const noexcept { return end_; }

    // Fetches the header first and the value second, since the value's place depends on the BER
    // octet count: with 4 octets it starts 20 bytes after `position`. The value pointer holds
    // until the next read or zerosAt call.
    KLVTriplet read(std::uint64_t position) {
        // A 16-byte key and the longest BER length of 9 bytes make 25; close to the region's end
        // fewer are requested, so the fetch never crosses it.
        const auto available = static_cast<std::size_t>(
            std::min<std::uint64_t>(KLV::Key::serializedSize() + 9, end_ - position));
        auto klv = decodeKLVHeader(bytesAt(position, available), available, end_ - position,
                                   position + displacement_, regionName);
        klv.value = bytesAt(position + KLV::Key::serializedSize() + klv.berOctetCount, klv.length);
        return klv;
    }

    // Whether zero bytes start at `position`: no key begins with one.
    bool zerosAt(std::uint64_t position) { return *bytesAt(position, 1) == 0; }

    std::uint64_t skipZeros(std::uint64_t position) const {
        return input_.skipZeros(position, end_);
    }

    std::uint64_t fileOffset(std::uint64_t position) const noexcept {
        return position + displacement_;
    }

private:
    // Bytes are read ahead in blocks of this size, so that small KLVs cost no system
    // call each.
    static constexpr std::uint64_t readAhead = 1 << 20;

    // The `count` bytes at `position`, which lie inside the region; valid until the
    // next call.
    const std::uint8_t* bytesAt(std::uint64_t position, std::size_t count) {
        // A request outside the window replaces it with one that starts exactly at `position`. It
        // spans at least `count` bytes and normally 1 MiB, cut at the region's end: 100 bytes load
        // 1 MiB, while a 3 MiB value loads 3 MiB and is held whole. Pointers returned earlier
        // become invalid here.
        if (position < windowStart_ || position + count > windowStart_ + window_.size()) {
            input_.forgetBefore(position);
            window_ = input_.readBytes(
                position, std::min<std::uint64_t>(end_ - position,
                                                  std::max<std::uint64_t>(count, readAhead)));
            windowStart_ = position;
        }
        return window_.data() + (position - windowStart_);
    }

    // Held by reference, so the input must outlive the reader.
    const RandomAccessInput& input_;
    std::uint64_t end_;
    std::uint64_t displacement_;
    // Copy of the region's bytes from windowStart_ on. It is empty at first, so the first request
    // for any bytes fills it.
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
};

HeaderMetadataReport readRegion(RegionReader region, std::uint64_t start,
                                Metadata::PartitionMetadata& partition) {
    const auto primer = region.read(start);
    if (!isPrimerPackKey(primer.key))
        TESSEL_THROW(Exceptions::InvalidFormat, L"header metadata at offset "
                                                    << primer.offset
                                                    << L" does not start with a primer pack (key "
                                                    << primer.key.toString() << L")");
    readPrimer(primer, partition.partitionDictionary());

    HeaderMetadataReport report;
    const auto& dictionary = *partition.partitionDictionary().dictionary();
    for (std::uint64_t position = start + primer.totalSize(); position < region.end();) {
        // Tested before a KLV is read, because zeros would otherwise be taken for a key.
        if (region.zerosAt(position)) {
            const auto next = region.skipZeros(position);
            // Only the first run sets the offset, while the count adds up over all runs: 100 zeros
            // at file offset 5000 and 20 at 9000 give 120 and 5000.
            if (report.zeroPaddingBytes == 0)
                report.firstZeroPaddingOffset = region.fileOffset(position);
            report.zeroPaddingBytes += next - position;
            position = next;
            continue;
        }
        const auto klv = region.read(position);
        // Advancing before the key is examined lets the fill branch continue without reading the
        // same KLV again.
        position += klv.totalSize();
        if (isFillKey(klv.key))
            continue;
        if (isPrimerPackKey(klv.key))
            TESSEL_THROW(Exceptions::InvalidFormat,
                         L"a second primer pack at offset " << klv.offset);
        // A described set goes to readLocalSet even when its items do not fit, so that the fault
        // is raised with its offset. An undescribed one must fit exactly: if its value has 10
        // bytes and its first item claims 7 where 6 remain, the set is stored whole as dark
        // instead.
        const bool described = isLocalSetKey(klv.key) && dictionary.findMetaMetadataSet(klv.key);
        if (described || (isLocalSetKey(klv.key) && !firstItemPastTheSet(klv)))
            readLocalSet(klv, partition, report);
        else
            readDarkSet(klv, partition);
    }
    // Has to follow the loop, when the sets of the whole region have been read, so that a set may
    // refer to a later one.
    partition.resolveReferences();
    return report;
}

} // namespace

HeaderMetadataReport readHeaderMetadata(const RandomAccessInput& input, std::uint64_t offset,
                                        std::uint64_t size,
                                        Metadata::PartitionMetadata& partition) {
    // Positions in the input already are file offsets, hence the displacement of 0.
    return readRegion(RegionReader(input, offset, size, 0), offset, partition);
}

HeaderMetadataReport readHeaderMetadata(const std::uint8_t* bytes, std::size_t size,
                                        std::uint64_t fileOffset,
                                        Metadata::PartitionMetadata& partition) {
    // The buffer is read from position 0 and `fileOffset` is added just for messages: with 4096, a
    // KLV at position 20 is named as 4116. The input is a local that lives until readRegion
    // returns, as the reader's reference requires.
    const auto input = RandomAccessInput::fromBuffer(bytes, size);
    return readRegion(RegionReader(input, 0, size, fileOffset), 0, partition);
}

} // namespace Tessel::MXF
