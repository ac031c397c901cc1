/*
 * Keeps two maps in step: entries_ leads from a tag to its exact label, tagsByLabel_ from a label
 * without its version byte to the first tag registered for it. Look-ups ask these maps first and
 * the shared dictionary second. findOrGenerate and addEntry add pairs through insert, and no
 * method here removes one, so a tag keeps its meaning once it is given out.
 */
#include "Tessel/Metadata/PartitionDictionary.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/VersionlessLabel.h"

namespace Tessel::Metadata {

namespace {

constexpr std::uint32_t firstStaticAbove = 0x8000; // dynamic tags are 0x8000..0xffff

} // namespace

PartitionDictionary::PartitionDictionary(DictionaryPointer dictionary)
    : dictionary_(std::move(dictionary)) {
    TESSEL_ASSERT(dictionary_);
}

Types::UniversalLabel PartitionDictionary::find(const Types::LocalTag& tag,
                                                bool raiseIfUnknown) const {
    // The primer goes first, so a file that binds a tag differently from the dictionary is read by
    // its own binding.
    const auto entry = entries_.find(tag.value());
    if (entry != entries_.end())
        return entry->second;
    if (const auto metaElement = dictionary_->findMetaElementByLocalTag(tag.value()))
        return metaElement->universalLabel();
    if (raiseIfUnknown)
        TESSEL_THROW(Exceptions::InvalidFormat,
                     L"local tag " << tag.toString() << L" has no universal label in the primer");
    return Types::UniversalLabel();
}

Types::LocalTag PartitionDictionary::findOrGenerate(const Types::UniversalLabel& label) {
    if (isEmptyLabel(label))
        TESSEL_THROW(Exceptions::InvalidFormat, L"cannot give a local tag to an empty label");
    // The key has no version byte, so a label differing from a registered one in that byte alone
    // gets the same tag and adds no entry.
    const auto known = tagsByLabel_.find(MetaMetadata::versionless(label.bytes()));
    if (known != tagsByLabel_.end())
        return Types::LocalTag(known->second);
    if (const auto staticTag = freeStaticTag(label)) {
        insert(*staticTag, label);
        return Types::LocalTag(*staticTag);
    }
    // With 0xffff in the primer and 0xfffe reserved, the loop stops at 0xfffd; that tag is
    // returned and 0xfffc is the next candidate. After 0x8000 is given out the counter stands at
    // 0x7fff, which ends the range.
    while (nextDynamicTag_ >= firstStaticAbove &&
           (entries_.count(nextDynamicTag_) != 0 || reservedTags_.count(nextDynamicTag_) != 0))
        --nextDynamicTag_;
    if (nextDynamicTag_ < firstStaticAbove)
        TESSEL_THROW(Exceptions::InvalidLength, L"no free dynamic local tag is left");
    const auto tag = static_cast<std::uint16_t>(nextDynamicTag_--);
    insert(tag, label);
    return Types::LocalTag(tag);
}

std::optional<Types::UniversalLabel>
PartitionDictionary::findEntry(const Types::LocalTag& tag) const {
    const auto entry = entries_.find(tag.value());
    if (entry == entries_.end())
        return std::nullopt;
    return entry->second;
}

// Makes no primer entry: the number is only passed over when a dynamic tag is generated.
void PartitionDictionary::reserveTag(const Types::LocalTag& tag) {
    reservedTags_.insert(tag.value());
}

std::optional<Types::LocalTag>
PartitionDictionary::findTag(const Types::UniversalLabel& label) const {
    if (isEmptyLabel(label))
        return std::nullopt;
    const auto known = tagsByLabel_.find(MetaMetadata::versionless(label.bytes()));
    if (known != tagsByLabel_.end())
        return Types::LocalTag(known->second);
    if (const auto staticTag = freeStaticTag(label))
        return Types::LocalTag(*staticTag);
    return std::nullopt;
}

std::optional<std::uint16_t>
PartitionDictionary::freeStaticTag(const Types::UniversalLabel& label) const {
    const auto metaElement = dictionary_->findMetaElement(label);
    if (!metaElement)
        return std::nullopt;
    const std::uint16_t staticTag = metaElement->staticLocalTag();
    if (staticTag == 0 || entries_.count(staticTag) != 0)
        return std::nullopt;
    return staticTag;
}

void PartitionDictionary::addEntry(const Types::LocalTag& tag, const Types::UniversalLabel& label) {
    const auto entry = entries_.find(tag.value());
    if (entry != entries_.end()) {
        // Exact bytes count here: the same tag with a label of another version is a conflict,
        // although tagsByLabel_ treats both labels as one.
        if (entry->second.bytes() == label.bytes())
            return;
        TESSEL_THROW(Exceptions::InvalidFormat, L"local tag " << tag.toString()
                                                              << L" is already registered for "
                                                              << entry->second.toString());
    }
    insert(tag.value(), label);
}

// Neither emplace overwrites. If 0x8001 and then 0x8002 arrive for one label, both tags lead to
// it, but tagsByLabel_ keeps 0x8001.
void PartitionDictionary::insert(std::uint16_t tag, const Types::UniversalLabel& label) {
    entries_.emplace(tag, label);
    tagsByLabel_.emplace(MetaMetadata::versionless(label.bytes()), tag);
}

} // namespace Tessel::Metadata
