/*
 * Creates and owns the sets of a partition and finds them again by key, item value or InstanceUID.
 * Both creating methods build a set in the arena and pass it to adopt, which fills in the
 * described elements and appends it to sets_. InstanceUID searches go to index_, while other
 * searches walk sets_ in creation order. References are resolved in a separate pass once the sets
 * exist.
 */
#include "Tessel/Metadata/PartitionMetadata.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Factories/UID.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/RawInstanceUID.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SetReferences.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Metadata/Structural/StructuralMetadataULs.h"
#include "Tessel/Metadata/VersionlessLabel.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"

namespace Tessel::Metadata {

namespace {

// The UUID a value names when compared with InstanceUIDs: a UUID itself, the target
// of a reference, or 16 raw bytes.
std::optional<Types::UUID> uuidNamedBy(const Types::SimpleDataType& value) {
    // The three forms are tried in turn, so a caller may search with whichever it has. An Unknown
    // value of 15 bytes, for example, names nothing and gives an empty result.
    if (const auto* uuid = dynamic_cast<const Types::UUID*>(&value))
        return *uuid;
    if (const auto* reference = dynamic_cast<const Types::Reference*>(&value))
        return reference->target();
    return uuidFromRawBytes(value);
}

// Whether `element` holds a value equal to `value`.
bool holds(const Element& element, const Types::SimpleDataType& value) {
    if (const auto* simple = dynamic_cast<const SimpleElement*>(&element))
        return simple->value() && simple->value()->equals(value);
    if (const auto* reference = dynamic_cast<const ReferenceElement*>(&element)) {
        const auto named = uuidNamedBy(value);
        return reference->value() && named && reference->value()->target() == *named;
    }
    return false;
}

} // namespace

PartitionMetadata::PartitionMetadata(PartitionDictionary::DictionaryPointer dictionary)
    : dictionary_(std::move(dictionary)) {
}

PartitionMetadata::~PartitionMetadata() {
    // The sets need not leave the index one by one.
    index_ = InstanceUIDIndex();
    sets_.clear();
}

std::vector<MetadataSet*> PartitionMetadata::find(const KLV::Key& key) const {
    std::vector<MetadataSet*> found;
    for (const auto& set : sets_)
        if (equalIgnoringVersion(set->key().bytes(), key.bytes()))
            found.push_back(set.get());
    return found;
}

std::vector<MetadataSet*> PartitionMetadata::findByItem(const Types::UniversalLabel& label,
                                                        const Types::SimpleDataType& value) const {
    if (equalIgnoringVersion(label.bytes(),
                             Structural::StructuralMetadataULs::instanceUID().bytes())) {
        const auto uid = uuidNamedBy(value);
        // A value that names no UUID cannot match an InstanceUID, so the result is empty without a
        // pass over the sets.
        return uid ? index_.find(*uid) : std::vector<MetadataSet*>();
    }
    std::vector<MetadataSet*> found;
    for (const auto& set : sets_) {
        const Element* element = set->findElement(label);
        if (element && holds(*element, value))
            found.push_back(set.get());
    }
    return found;
}

MetadataSet* PartitionMetadata::findByInstanceUID(const Types::UUID& uid) const {
    return index_.findFirst(uid);
}

std::size_t PartitionMetadata::countByInstanceUID(const Types::UUID& uid) const {
    return index_.count(uid);
}

MetadataSet* PartitionMetadata::createMetadataSet(const KLV::Key& key) {
    auto metaMetadataSet = dictionary_.dictionary()->findMetaMetadataSet(key);
    if (!metaMetadataSet)
        return nullptr;
    // The set is given sets_.size() before it is appended, which is the position it will have in
    // sets_: the first set gets 0, the second 1.
    MetadataSet* set = adopt(std::unique_ptr<MetadataSet>(
        new (arena_) MetadataSet(*this, key, MetadataSet::MetaMetadataSetPointer(metaMetadataSet),
                                 sets_.size(), MetadataSet::defaultBEROctetCount)));
    // This must follow adopt, which creates the described elements; before it there would be no
    // InstanceUID element to fill.
    if (auto* instanceUID = dynamic_cast<SimpleElement*>(
            set->findElement(Structural::StructuralMetadataULs::instanceUID())))
        instanceUID->set(std::make_unique<Types::UUID>(Factories::UID::generateUUID()), false);
    return set;
}

MetadataSet* PartitionMetadata::createParsedMetadataSet(const KLV::Key& key,
                                                        std::uint8_t berOctetCount) {
    auto metaMetadataSet = dictionary_.dictionary()->findMetaMetadataSet(key);
    // An undescribed key is not refused as in createMetadataSet: its items still need a set to
    // hold them, and it takes its place in sets_ among the described ones.
    if (!metaMetadataSet)
        return adopt(std::unique_ptr<MetadataSet>(
            new (arena_) DarkParsedGroup(*this, key, sets_.size(), berOctetCount)));
    return adopt(std::unique_ptr<MetadataSet>(
        new (arena_) MetadataSet(*this, key, MetadataSet::MetaMetadataSetPointer(metaMetadataSet),
                                 sets_.size(), berOctetCount)));
}

// Ownership passes to sets_ only after the elements are made, so a set whose elements fail to be
// created is destroyed and never listed. The returned pointer stays good when the vector grows,
// since only the owning pointers move.
MetadataSet* PartitionMetadata::adopt(std::unique_ptr<MetadataSet> set) {
    if (set->metaMetadataSet())
        set->createDescribedElements();
    sets_.push_back(std::move(set));
    return sets_.back().get();
}

void PartitionMetadata::addDarkMetadataSet(std::unique_ptr<DarkMetadataSet> set) {
    TESSEL_ASSERT(set);
    darkSets_.push_back(std::move(set));
}

// A reference may name a set that comes later in the file, so running this before all sets are
// read would leave such references unverified. The counts add up: sets leaving 0, 2 and 1 give 3.
std::size_t PartitionMetadata::resolveReferences() {
    std::size_t unverified = 0;
    for (const auto& set : sets_)
        unverified += resolveReferencesOf(*set);
    return unverified;
}

} // namespace Tessel::Metadata
