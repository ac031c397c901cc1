/*
 * Checks that two partitions serialise to equivalent KLV bytes. compareHeaderMetadataKLV turns
 * each partition into a HeaderKLV through headerKLVOf and, when both succeed, hands them to a
 * HeaderComparison that lives for one call. Its compare() indexes the copy's packets first, then
 * walks the original's and removes from the index what it matches, so that the sets left over are
 * surplus. Views point into the two HeaderKLV objects instead of owning bytes, so these must
 * outlive the comparison. The identifier mapping is read and not extended here, hence it has to be
 * filled beforehand.
 */
#include "tools/check/KLVComparison.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MXF/HeaderMetadataWriter.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"
#include "tools/check/ByteText.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mxfxml::check {

namespace {

using namespace Tessel;
using Bytes = std::vector<std::uint8_t>;
using MetaMetadata::LabelBytes;
using Types::Identifiers::Identifier;

// Labels go through versionless on both sides of a comparison with this one, so the version byte
// written here has no effect on a match.
constexpr LabelBytes instanceUIDLabel = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                         0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};
constexpr std::size_t uuidSize = 16;
constexpr std::size_t collectionHeaderSize = 8; // count and item size

// Thrown by the parse for bytes that are no header metadata.
struct Malformed {
    // Worded to follow "cannot be parsed: " in the message that headerKLVOf builds.
    std::string what;
};

std::string tagText(std::uint16_t tag) {
    // Four hexadecimal digits and the closing NUL take five of the eight characters; tag 0x1b
    // becomes "001b".
    char text[8];
    std::snprintf(text, sizeof text, "%04x", tag);
    return text;
}

// Reads `count` bytes, the most significant first: 01 2c gives 1 * 256 + 44 = 300. The result
// holds eight bytes at most, which is why the parser below refuses longer BER lengths.
std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < count; ++index)
        value = value << 8 | bytes[index];
    return value;
}

// Copies a whole label without a bounds check; callers first make sure that enough bytes follow.
LabelBytes labelAt(const std::uint8_t* bytes) {
    LabelBytes label;
    std::copy(bytes, bytes + label.size(), label.begin());
    return label;
}

// A tag with its own copy of the value bytes, before a primer has given the tag a meaning.
struct Item {
    std::uint16_t tag;
    Bytes value;
};

// One KLV of the header metadata after the primer: its key and value, and its items
// when it is a local set whose items fill it exactly.
struct Packet {
    LabelBytes key;
    Bytes value;
    std::optional<std::vector<Item>> items;
};

struct HeaderKLV {
    std::map<std::uint16_t, LabelBytes> primer;
    std::vector<Packet> packets;
};

// Decides whether a packet is split into items at all. localSetItems reads two-byte tags and
// two-byte lengths, so a key with another byte at index 5 must not pass; its packet is compared as
// one block of bytes instead.
bool isLocalSetKey(const LabelBytes& key) {
    return key[0] == 0x06 && key[1] == 0x0e && key[2] == 0x2b && key[3] == 0x34 && key[4] == 0x02 &&
           key[5] == 0x53;
}

// The last byte of the key is not looked at: the table has 15 bytes and std::equal stops at its
// end.
bool isPrimerKey(const LabelBytes& key) {
    static constexpr std::uint8_t primer[] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01,
                                              0x0d, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01};
    return std::equal(std::begin(primer), std::end(primer), key.begin());
}

// Byte 7 is skipped, so fill keys that differ only there are all recognised. A fill key that
// failed this test would be kept as a packet and compared as content.
bool isFillKey(const LabelBytes& key) {
    static constexpr std::uint8_t fill[] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01};
    static constexpr std::uint8_t fillRest[] = {0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
    return std::equal(std::begin(fill), std::end(fill), key.begin()) &&
           std::equal(std::begin(fillRest), std::end(fillRest), key.begin() + 8);
}

// Splits a local set's value into items, or returns nothing when an item would run past the end;
// an empty value gives an empty list. For 3c 0a 00 02 ab cd the tag is 0x3c0a, the length 2, and
// the next item would start at 6.
std::optional<std::vector<Item>> localSetItems(const Bytes& value) {
    std::vector<Item> items;
    for (std::size_t at = 0; at < value.size();) {
        if (value.size() - at < 4)
            return std::nullopt;
        const auto tag = static_cast<std::uint16_t>(bigEndian(&value[at], 2));
        const auto length = static_cast<std::size_t>(bigEndian(&value[at + 2], 2));
        // The check above guarantees four bytes from `at` on, so this subtraction cannot wrap
        // round.
        if (length > value.size() - at - 4)
            return std::nullopt;
        const auto begin = value.begin() + static_cast<std::ptrdiff_t>(at + 4);
        items.push_back({tag, Bytes(begin, begin + static_cast<std::ptrdiff_t>(length))});
        at += 4 + length;
    }
    return items;
}

// The primer pack first, then every KLV but fill; the primer's entries as tag → label.
HeaderKLV parseHeaderKLV(const Bytes& bytes) {
    HeaderKLV header;
    bool first = true;
    for (std::size_t at = 0; at < bytes.size();) {
        // Sixteen key bytes and at least one length byte have to be there.
        if (bytes.size() - at < 17)
            throw Malformed{"a KLV at byte " + std::to_string(at) + " is cut short"};
        const LabelBytes key = labelAt(&bytes[at]);
        std::size_t lengthSize = 1;
        std::uint64_t length = bytes[at + 16];
        // A first length byte below 0x80 is the length itself; otherwise its low seven bits count
        // the length bytes that follow. For 82 01 2c, lengthSize becomes 3 and the length 0x012c,
        // which is 300. More than eight following bytes would not fit the 64-bit length.
        if (length >= 0x80) {
            lengthSize += length & 0x7f;
            if (lengthSize > 9 || bytes.size() - at - 16 < lengthSize)
                throw Malformed{"the BER length at byte " + std::to_string(at + 16) + " is bad"};
            length = bigEndian(&bytes[at + 17], lengthSize - 1);
        }
        const std::size_t valueAt = at + 16 + lengthSize;
        // Compared by subtraction because `valueAt + length` could wrap for a huge length; the
        // checks above keep valueAt within the buffer.
        if (length > bytes.size() - valueAt)
            throw Malformed{"the KLV at byte " + std::to_string(at) + " runs past the end"};
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(valueAt);
        Bytes value(begin, begin + static_cast<std::ptrdiff_t>(length));
        // Advanced before the `continue` statements below, which would otherwise read the same KLV
        // for ever.
        at = valueAt + static_cast<std::size_t>(length);
        if (first) {
            // This test comes before the one for fill, so even fill is refused in front of the
            // primer pack.
            if (!isPrimerKey(key))
                throw Malformed{"it does not start with a primer pack"};
            first = false;
            if (value.size() < collectionHeaderSize)
                throw Malformed{"its primer pack is cut short"};
            // The batch header holds a count and an item size; an entry takes 18 bytes, a two-byte
            // tag and a sixteen-byte label. Two entries therefore need 8 + 2 * 18 = 44 bytes.
            // `count` is 64 bits wide, so the product cannot overflow for any four-byte count.
            const auto count = bigEndian(&value[0], 4);
            if (bigEndian(&value[4], 4) != 18 || count * 18 != value.size() - collectionHeaderSize)
                throw Malformed{"its primer pack's batch header does not match its length"};
            // emplace keeps the first label when a tag is listed again.
            for (std::size_t entry = collectionHeaderSize; entry < value.size(); entry += 18)
                header.primer.emplace(static_cast<std::uint16_t>(bigEndian(&value[entry], 2)),
                                      labelAt(&value[entry + 2]));
            continue;
        }
        if (isFillKey(key))
            continue;
        Packet packet{key, std::move(value), std::nullopt};
        // Reads the bytes from the packet, since `value` has been moved from. When the items do
        // not fill the value exactly, `items` stays without a value and the packet is matched as a
        // whole by key and bytes.
        if (isLocalSetKey(key))
            packet.items = localSetItems(packet.value);
        header.packets.push_back(std::move(packet));
    }
    // Still set only when the loop never ran, as the first KLV either clears it or throws.
    if (first)
        throw Malformed{"it is empty"};
    return header;
}

// What an item is matched by: the label its primer gives its tag (version byte
// cleared), or its tag when the primer has none.
struct ItemKey {
    std::optional<LabelBytes> label;
    std::uint16_t tag = 0; // when there is no label
    // Keys without a label sort before those with one, and with a label the tag is left out. A
    // property under tag 0x8001 on one side and 0x8005 on the other thus has the same key when
    // both primers give it the same label.
    bool operator<(const ItemKey& other) const {
        return std::make_pair(label, label ? 0 : tag) <
               std::make_pair(other.label, other.label ? 0 : other.tag);
    }
};

// Points to bytes owned by the packet's items, which must not be changed or moved while a view is
// in use.
struct ItemView {
    std::uint16_t tag;
    const Bytes* value;
};

// One local set as its own primer reads it.
struct SetView {
    const Packet* packet;
    std::map<ItemKey, ItemView> items;
    std::optional<Bytes> instanceUID;
    std::vector<std::uint16_t> repeated; // keys met twice
    std::vector<std::uint16_t> unmapped; // tags only the fall-back primer maps
};

// The items by the labels `primer` gives them; a tag it does not map takes the label
// `fallback` gives it, if any (so that one missing entry does not hide the rest of the
// set), and is listed as unmapped.
SetView viewOf(const Packet& packet, const std::map<std::uint16_t, LabelBytes>& primer,
               const std::map<std::uint16_t, LabelBytes>& fallback) {
    SetView view{&packet, {}, std::nullopt, {}, {}};
    for (const Item& item : *packet.items) {
        ItemKey key;
        const LabelBytes* label = nullptr;
        // The packet's own primer is asked first, so the fall-back never overrides an entry. The
        // original is viewed with its own primer in both roles, hence only views of the copy can
        // list unmapped tags.
        if (const auto entry = primer.find(item.tag); entry != primer.end()) {
            label = &entry->second;
        } else if (const auto other = fallback.find(item.tag); other != fallback.end()) {
            label = &other->second;
            view.unmapped.push_back(item.tag);
        }
        if (label != nullptr)
            key.label = MetaMetadata::versionless(*label);
        else
            key.tag = item.tag;
        // A value of another size is not taken for an InstanceUID, which leaves the set out of the
        // pairing.
        if (key.label == MetaMetadata::versionless(instanceUIDLabel) &&
            item.value.size() == uuidSize)
            view.instanceUID = item.value;
        // On a repeated key the first item stays in the map, and the tag of the later one is
        // noted.
        if (!view.items.emplace(key, ItemView{item.tag, &item.value}).second)
            view.repeated.push_back(item.tag);
    }
    return view;
}

// The text form in which the mapping is searched. The pairs must have been stored in the same
// form, or copyOf finds nothing.
std::string uuidText(const Bytes& bytes) {
    return Utils::wstringToString(
        Types::bytesToText(bytes.data(), bytes.size(), Types::DottedHexadecimal));
}

// Compares two parsed headers, once per object. It keeps references to what it is given, so
// headers, dictionary, mapping and findings must live at least as long.
class HeaderComparison {
public:
    HeaderComparison(const HeaderKLV& original, const HeaderKLV& copy,
                     const MetaMetadata::Dictionary& dictionary, const IdentifierMapping& mapping,
                     ReferenceForm form, Findings& findings)
        : original_(original), copy_(copy), dictionary_(dictionary), mapping_(mapping), form_(form),
          findings_(findings) {}

    void compare() {
        // The copy is indexed in two ways: sets by InstanceUID, since their bytes may differ, and
        // unsplit packets by key and value. The multiset keeps equal packets apart, so two in the
        // original need two in the copy.
        std::map<Bytes, SetView> copySets;
        std::multiset<std::pair<LabelBytes, Bytes>> copyPackets;
        for (const Packet& packet : copy_.packets) {
            if (!packet.items) {
                copyPackets.emplace(packet.key, packet.value);
                continue;
            }
            SetView view = viewOf(packet, copy_.primer, original_.primer);
            // Done before the view is moved into the index below, and also for sets that no set of
            // the original will meet.
            reportUnmappedTags(view);
            if (view.instanceUID)
                copySets.emplace(*view.instanceUID, std::move(view));
        }
        for (const Packet& packet : original_.packets) {
            if (!packet.items) {
                // Exact bytes count here, the version byte of the key included. Erasing by
                // iterator takes out one of several equal packets.
                const auto found = copyPackets.find({packet.key, packet.value});
                if (found == copyPackets.end())
                    findings_.difference(describePacket(packet), "not written back");
                else
                    copyPackets.erase(found);
                continue;
            }
            const SetView view = viewOf(packet, original_.primer, original_.primer);
            if (!view.instanceUID)
                continue; // the partition comparison counts these
            // A dark set keeps its InstanceUID in its bytes, whatever references to it
            // were paired with.
            auto found = copySets.find(copyUUID(*view.instanceUID));
            if (found == copySets.end())
                found = copySets.find(*view.instanceUID);
            if (found == copySets.end()) {
                findings_.difference(describe(view), "not written back");
                continue;
            }
            compareSets(view, found->second);
            // A matched set is used up: another set of the original with the same UUID would be
            // reported as not written back.
            copySets.erase(found);
        }
        for (const auto& [uuid, view] : copySets)
            findings_.difference(describe(view), "unexpected set");
    }

private:
    // The copy's UUID for one of the original: the paired one; its own when unpaired.
    Bytes copyUUID(const Bytes& original) const {
        const auto paired = mapping_.copyOf(Utils::stringToWstring(uuidText(original)));
        if (!paired)
            return original;
        Bytes bytes(uuidSize);
        Types::textToBytes(*paired, Types::DottedHexadecimal, L"UUID", bytes.data(), bytes.size());
        return bytes;
    }

    std::string setName(const Packet& packet) const {
        // The key itself serves as the name when the dictionary does not know the set or gives it
        // no XML name.
        const auto entry = dictionary_.findMetaMetadataSet(KLV::Key(packet.key));
        if (entry && !entry->property(L"XMLTagName").empty())
            return Utils::wstringToString(entry->property(L"XMLTagName"));
        return Utils::wstringToString(KLV::Key(packet.key).toString());
    }

    std::string describePacket(const Packet& packet) const {
        return "header metadata bytes, dark set " +
               Utils::wstringToString(KLV::Key(packet.key).toString());
    }

    std::string describe(const SetView& view) const {
        return "header metadata bytes, set " + setName(*view.packet) +
               (view.instanceUID ? " " + uuidText(*view.instanceUID) : "");
    }

    std::string itemName(const ItemKey& key) const {
        if (!key.label)
            return "local tag " + tagText(key.tag);
        const auto element = dictionary_.findMetaElement(Types::UniversalLabel(*key.label));
        if (element && !element->property(L"XMLTagName").empty())
            return Utils::wstringToString(element->property(L"XMLTagName"));
        return Utils::wstringToString(KLV::Key(*key.label).toString());
    }

    // Null for an item without a label or one that the dictionary does not know. The rules that
    // depend on a type then excuse nothing, and such an item has to keep its exact bytes.
    const MetaMetadata::MetaElement* elementOf(const ItemKey& key) const {
        if (!key.label)
            return nullptr;
        return dictionary_.findMetaElement(Types::UniversalLabel(*key.label)).get();
    }

    // A tag that the copy's primer does not map, though the original's maps it.
    void reportUnmappedTags(const SetView& view) {
        for (std::uint16_t tag : view.unmapped)
            findings_.difference(describe(view),
                                 "local tag " + tagText(tag) + " has no entry in the primer");
    }

    void compareSets(const SetView& original, const SetView& copy) {
        const std::string where = describe(original);
        // Keys that differ in the version byte alone pass without a finding.
        if (MetaMetadata::versionless(original.packet->key) !=
            MetaMetadata::versionless(copy.packet->key))
            findings_.difference(
                where, "key " + Utils::wstringToString(KLV::Key(copy.packet->key).toString()) +
                           " instead of " +
                           Utils::wstringToString(KLV::Key(original.packet->key).toString()));
        for (std::uint16_t tag : copy.repeated)
            findings_.difference(where, "local tag " + tagText(tag) + " occurs twice");
        // A working copy from which matched items are taken out; what remains after the loop
        // exists in the copy alone.
        std::map<ItemKey, ItemView> copyItems = copy.items;
        for (const auto& [key, item] : original.items) {
            if (key.label == MetaMetadata::versionless(instanceUIDLabel))
                continue; // the pairing compared it
            auto found = copyItems.find(key);
            if (found == copyItems.end()) {
                // The same tag without a label in the copy: its primer lost the entry (or,
                // for a tag the original's primer does not map either, neither has one).
                const ItemKey unmapped{std::nullopt, item.tag};
                const auto sameTag = copyItems.find(unmapped);
                if (sameTag != copyItems.end()) {
                    copyItems.erase(sameTag);
                    continue;
                }
            }
            if (found == copyItems.end()) {
                if (!isLostItem(key, *item.value))
                    findings_.difference(where + ", " + itemName(key), "not written back");
                continue;
            }
            compareItem(key, *item.value, *found->second.value, where);
            copyItems.erase(found);
        }
        for (const auto& [key, item] : copyItems)
            if (key.label != MetaMetadata::versionless(instanceUIDLabel))
                findings_.difference(where + ", " + itemName(key), "unexpected item");
    }

    // Unknown stands for "no collection" here, and callers test for it before they read a value as
    // count and item size.
    static Identifier itemTypeOf(const MetaMetadata::MetaElement& element) {
        const auto* collection = dynamic_cast<const MetaMetadata::MetaCollectionElement*>(&element);
        return collection != nullptr ? collection->dataSubType() : Identifier::Unknown;
    }

    static bool isReferenceType(Identifier type) {
        return type == Identifier::StrongReference || type == Identifier::WeakReference;
    }

    // An item the document is documented not to bring back: an empty value or array, a
    // UTF16 character it does not read, a single reference in the nested form.
    bool isLostItem(const ItemKey& key, const Bytes& value) const {
        // Tested before the dictionary is asked, so an empty value is excused for unknown items
        // too. In the tests below the nested form excuses a single reference, while a missing
        // array of references needs a count of 0.
        if (value.empty())
            return true;
        const auto* element = elementOf(key);
        if (element == nullptr)
            return false;
        const Identifier type = element->dataType();
        const Identifier itemType = itemTypeOf(*element);
        return type == Identifier::UTF16 || itemType == Identifier::UTF16 ||
               (itemType != Identifier::Unknown && isEmptyCollection(value)) ||
               (isReferenceType(type) && form_ == ReferenceForm::Nested);
    }

    void compareItem(const ItemKey& key, const Bytes& original, const Bytes& copy,
                     const std::string& where) {
        if (original == copy || isDocumentedChange(key, original, copy))
            return;
        findings_.difference(where + ", " + itemName(key),
                             shownBytes(copy) + " instead of " + shownBytes(original));
    }

    // The UUID of a reference of the original must be its target's paired one; a target
    // the document does not hold (dangling, a dark set) comes back as any UUID.
    bool sameTarget(const std::uint8_t* original, const std::uint8_t* copy) const {
        // Both pointers must have sixteen readable bytes; the callers check the sizes first.
        const Bytes uuid(original, original + uuidSize);
        const auto paired = mapping_.copyOf(Utils::stringToWstring(uuidText(uuid)));
        return !paired || copyUUID(uuid) == Bytes(copy, copy + uuidSize);
    }

    bool isDocumentedChange(const ItemKey& key, const Bytes& original, const Bytes& copy) const {
        const auto* element = elementOf(key);
        if (element == nullptr)
            return false;
        const Identifier type = element->dataType();
        const Identifier itemType = itemTypeOf(*element);
        // References and strings are decided by these early returns and do not reach the looser
        // rules at the end.
        if (isReferenceType(type))
            return original.size() == uuidSize && copy.size() == uuidSize &&
                   sameTarget(original.data(), copy.data());
        if (isReferenceType(itemType))
            return sameReferences(original, copy);
        // Only the original is cut. For a UTF-16 original of 00 41 00 00 00 42 the copy must be 00
        // 41.
        if (type == Identifier::UTF16String || type == Identifier::ISO7String)
            return cutAtNul(original, type == Identifier::UTF16String ? 2 : 1) == copy;
        if (itemType != Identifier::Unknown && isEmptyCollection(original) &&
            isEmptyCollection(copy))
            return true;
        // The type alone decides: an RGBALayout may come back with other bytes.
        return type == Identifier::RGBALayout;
    }

    static bool isEmptyCollection(const Bytes& value) {
        return value.size() == collectionHeaderSize && bigEndian(value.data(), 4) == 0;
    }

    // Entries in order, each through the mapping; in the nested form entries whose
    // target was written before may be missing.
    bool sameReferences(const Bytes& original, const Bytes& copy) const {
        // The loop reads sixteen bytes at a time, so both values must hold whole UUIDs behind the
        // header.
        if (original.size() < collectionHeaderSize || copy.size() < collectionHeaderSize ||
            (original.size() - collectionHeaderSize) % uuidSize != 0 ||
            (copy.size() - collectionHeaderSize) % uuidSize != 0)
            return false;
        std::size_t copyAt = collectionHeaderSize;
        // Take paired targets A, B, C in the original and the counterparts of A and C in the copy.
        // In the nested form A matches and copyAt goes from 8 to 24, B is passed over, C matches
        // and copyAt reaches 40, the copy's size: true. In any other form B ends the loop with
        // false.
        for (std::size_t at = collectionHeaderSize; at < original.size(); at += uuidSize) {
            if (copyAt < copy.size() && sameTarget(&original[at], &copy[copyAt]))
                copyAt += uuidSize;
            else if (form_ != ReferenceForm::Nested)
                return false;
        }
        // Entries of the copy that nothing consumed make the two differ.
        return copyAt == copy.size();
    }

    // Steps by whole code units, so that zero bytes of two neighbouring units are not taken for a
    // NUL: 41 00 00 42 stays whole with units of two bytes.
    static Bytes cutAtNul(const Bytes& text, std::size_t unitSize) {
        for (std::size_t at = 0; at + unitSize <= text.size(); at += unitSize)
            if (std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                            text.begin() + static_cast<std::ptrdiff_t>(at + unitSize),
                            [](std::uint8_t byte) { return byte == 0; }))
                return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at));
        return text;
    }

    const HeaderKLV& original_;
    const HeaderKLV& copy_;
    const MetaMetadata::Dictionary& dictionary_;
    const IdentifierMapping& mapping_;
    ReferenceForm form_;
    Findings& findings_;
};

// The partition's header metadata as KLV, or nothing with the reason among the
// differences.
std::optional<HeaderKLV> headerKLVOf(Metadata::PartitionMetadata& partition, const char* which,
                                     Findings& findings) {
    // Malformed does not derive from BaseException and needs its own handler. A failure of either
    // kind becomes a finding, and the empty result tells the caller to stop.
    try {
        return parseHeaderKLV(MXF::headerMetadataKLV(partition));
    } catch (const Exceptions::BaseException& error) {
        findings.difference(std::string("header metadata bytes of the ") + which,
                            std::string("cannot be written: ") + error.what());
    } catch (const Malformed& error) {
        findings.difference(std::string("header metadata bytes of the ") + which,
                            "cannot be parsed: " + error.what);
    }
    return std::nullopt;
}

} // namespace

void compareHeaderMetadataKLV(Metadata::PartitionMetadata& original,
                              Metadata::PartitionMetadata& copy, const IdentifierMapping& mapping,
                              ReferenceForm form, Findings& findings) {
    // Both sides are parsed before the test, so that one run reports the failures of both.
    const auto originalKLV = headerKLVOf(original, "original", findings);
    const auto copyKLV = headerKLVOf(copy, "copy", findings);
    if (!originalKLV || !copyKLV)
        return;
    // The original's dictionary supplies names and types for both sides.
    HeaderComparison(*originalKLV, *copyKLV, *original.partitionDictionary().dictionary(), mapping,
                     form, findings)
        .compare();
}

} // namespace mxfxml::check
