/*
 * Lists the edits that change properties tied to the essence, one line of text per changed value.
 * essenceBoundChanges pairs the sets of the edited partition with those of the original, by
 * InstanceUID or by key and position, and compareSets checks the listed properties of each pair by
 * their value bytes. Only values that differ are decoded into text. The lines follow the edited
 * partition's serialisation order and, within a set, the order of the name list; a set without a
 * counterpart gives no line.
 */
#include "tools/commands/EssenceBoundChanges.h"

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/PropertyValue.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Utils.h"

#include <cstdint>
#include <map>
#include <sstream>

namespace mxfxml {

namespace {

using namespace Tessel;
using Types::Identifiers::Identifier;
using Bytes = std::vector<std::uint8_t>;

// The names are looked up in the dictionary at run time, so a misspelt one would drop out in
// silence. Their order is the order of the lines for a set.
constexpr const wchar_t* essenceBoundProperties[] = {
    L"StoredWidth",
    L"StoredHeight",
    L"SampledWidth",
    L"SampledHeight",
    L"DisplayWidth",
    L"DisplayHeight",
    L"FrameLayout",
    L"VideoLineMap",
    L"ComponentDepth",
    L"HorizontalSubsampling",
    L"VerticalSubsampling",
    L"SampleRate",
    L"AudioSamplingRate",
    L"EditRate",
    L"ChannelCount",
    L"QuantizationBits",
    L"BlockAlign",
    L"AvgBps",
    L"EssenceContainer",
    L"EssenceContainers",
    L"PictureEssenceCoding",
    L"SoundEssenceCompression",
    L"TrackNumber",
    L"TrackID",
    L"LinkedTrackID",
    L"Duration",
    L"ContainerDuration",
    L"BodySID",
    L"IndexSID",
};

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t value = 0;
    // The first byte ends up highest: 00 00 07 80 gives 1920. Beyond 8 bytes the leading ones
    // would be shifted out, so callers pass at most 8.
    for (std::size_t index = 0; index < size; ++index)
        value = (value << 8) | bytes[index];
    return value;
}

std::int64_t signedBigEndian(const std::uint8_t* bytes, std::size_t size) {
    const auto value = bigEndian(bytes, size);
    // Moves the sign bit of the value up to bit 63, so that the signed shift back fills in the
    // sign: ff fe goes up and down by 48 bits and gives -2. The size must be 1 to 8, as 0 would
    // mean a shift by 64, which is undefined.
    const auto shift = 64 - 8 * size;
    return static_cast<std::int64_t>(value << shift) >> shift;
}

bool isSigned(Identifier type) {
    return type == Identifier::Int8 || type == Identifier::Int16 || type == Identifier::Int32 ||
           type == Identifier::Int64 || type == Identifier::Length || type == Identifier::Position;
}

bool isUnsigned(Identifier type) {
    return type == Identifier::UInt8 || type == Identifier::UInt16 || type == Identifier::UInt32 ||
           type == Identifier::UInt64 || type == Identifier::Boolean;
}

std::string hexadecimal(const std::uint8_t* bytes, std::size_t size, const char* separator) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t index = 0; index < size; ++index) {
        if (index > 0)
            text += separator;
        text += digits[bytes[index] >> 4];
        text += digits[bytes[index] & 0x0f];
    }
    return text;
}

// One value of `type` in `size` bytes, as a media engineer reads it.
std::string valueText(Identifier type, const std::uint8_t* bytes, std::size_t size) {
    std::ostringstream text;
    // The size is tested with the type: an integer that is empty or longer than 8 bytes, or a
    // Rational that doesn't have 8, ends up as plain hexadecimal. The Rational 00 00 75 30 00 00
    // 03 e9 gives 30000/1001.
    if (size >= 1 && size <= 8 && isSigned(type))
        text << signedBigEndian(bytes, size);
    else if (size >= 1 && size <= 8 && isUnsigned(type))
        text << bigEndian(bytes, size);
    else if (type == Identifier::Rational && size == 8)
        text << signedBigEndian(bytes, 4) << '/' << signedBigEndian(bytes + 4, 4);
    else if (type == Identifier::UniversalLabel || type == Identifier::UUID)
        text << hexadecimal(bytes, size, ".");
    else
        text << "0x" << hexadecimal(bytes, size, "");
    return text.str();
}

std::string elementText(const Metadata::Element& element, const Bytes& bytes) {
    if (element.isNull())
        return "absent";
    const auto type = element.dataType();
    if (type != Identifier::Array && type != Identifier::Batch)
        return valueText(type, bytes.data(), bytes.size());
    if (bytes.size() < 8)
        return valueText(Identifier::Unknown, bytes.data(), bytes.size());
    // A list starts with two 4-byte numbers, the item count and the item size. Two items of 4
    // bytes make 16 bytes in all, and 2 * 4 equals 16 - 8. A list that fails this test is shown as
    // raw hexadecimal, which keeps the loop inside the bytes. The product of two 32-bit numbers
    // can't overflow 64 bits.
    const auto count = bigEndian(bytes.data(), 4);
    const auto itemSize = bigEndian(bytes.data() + 4, 4);
    if (itemSize == 0 || count * itemSize != bytes.size() - 8)
        return valueText(Identifier::Unknown, bytes.data(), bytes.size());
    std::string text = "[";
    for (std::uint64_t index = 0; index < count; ++index) {
        if (index > 0)
            text += ", ";
        text += valueText(element.itemType(), bytes.data() + 8 + index * itemSize,
                          static_cast<std::size_t>(itemSize));
    }
    return text + "]";
}

std::string setName(const Metadata::MetadataSet& set) {
    // A set that has no dictionary entry is named by its key instead.
    const auto* entry = set.metaMetadataSet();
    const std::wstring name = entry ? entry->property(L"XMLTagName") : set.key().toString();
    return Utils::wstringToString(name) + " " +
           Utils::wstringToString(set.instanceUID().toString());
}

// An essence-bound property as the dictionary describes it, looked up once.
struct BoundProperty {
    // Points at a literal from essenceBoundProperties, which lasts as long as the program, so no
    // copy is needed.
    const wchar_t* name;
    Types::UniversalLabel label;
};

std::vector<BoundProperty> boundProperties(const MetaMetadata::Dictionary& dictionary) {
    std::vector<BoundProperty> properties;
    // A name the dictionary lacks is left out, so the result can be shorter than the list.
    for (const wchar_t* name : essenceBoundProperties)
        if (const auto element = dictionary.findMetaElementByName(L"urn:SMPTE:RP210", name))
            properties.push_back({name, element->universalLabel()});
    return properties;
}

std::string textOf(const Metadata::Element* element) {
    return element == nullptr ? "absent" : elementText(*element, Metadata::valueBytes(*element));
}

void compareSets(const Metadata::MetadataSet& original, const Metadata::MetadataSet& edited,
                 const std::vector<BoundProperty>& properties, std::vector<std::string>& changes) {
    for (const auto& property : properties) {
        const auto* before = original.findElement(property.label);
        const auto* after = edited.findElement(property.label);
        // A missing element and a null one count as the same, so going from one to the other is no
        // change.
        const bool oldNull = before == nullptr || before->isNull();
        const bool newNull = after == nullptr || after->isNull();
        if (oldNull && newNull)
            continue;
        // Both flags are false when they agree here, so neither pointer is null when it is
        // dereferenced.
        if (oldNull == newNull && Metadata::valueBytes(*before) == Metadata::valueBytes(*after))
            continue;
        changes.push_back(setName(edited) + ": " + Utils::wstringToString(property.name) +
                          " changed from " + textOf(before) + " to " + textOf(after));
    }
}

std::vector<Metadata::MetadataSet*> orderOf(const Metadata::PartitionMetadata& partition) {
    std::vector<Metadata::MetadataSet*> order;
    // Both partitions are ordered with the same flags, so that positions in one can be matched
    // with positions in the other.
    partition.calculateSerializationOrder(order, true, false);
    return order;
}

} // namespace

std::vector<std::string> essenceBoundChanges(const Metadata::PartitionMetadata& original,
                                             const Metadata::PartitionMetadata& edited) {
    const auto editedOrder = orderOf(edited);
    bool keptInstanceUIDs = false;
    // One InstanceUID found in the original is enough to pair the whole partition that way; edited
    // sets with a new one then stay unpaired.
    for (const auto* set : editedOrder)
        keptInstanceUIDs =
            keptInstanceUIDs || original.findByInstanceUID(set->instanceUID()) != nullptr;

    // Without kept InstanceUIDs: the n-th set of a key pairs with the n-th of that key.
    std::map<KLV::Key, std::vector<const Metadata::MetadataSet*>> originalByKey;
    if (!keptInstanceUIDs)
        for (const auto* set : orderOf(original))
            originalByKey[set->key()].push_back(set);
    std::map<KLV::Key, std::size_t> seen;

    // The labels come from the edited partition's dictionary and are used to search both sides.
    const auto properties = boundProperties(*edited.partitionDictionary().dictionary());
    std::vector<std::string> changes;
    for (const auto* set : editedOrder) {
        const Metadata::MetadataSet* counterpart = nullptr;
        if (keptInstanceUIDs) {
            counterpart = original.findByInstanceUID(set->instanceUID());
        } else {
            const auto& candidates = originalByKey[set->key()];
            // Counts the sets of each key as they pass: the third one takes index 2 and stays
            // unpaired when the original has only two.
            const auto position = seen[set->key()]++;
            counterpart = position < candidates.size() ? candidates[position] : nullptr;
        }
        if (counterpart != nullptr)
            compareSets(*counterpart, *set, properties, changes);
    }
    return changes;
}

} // namespace mxfxml
