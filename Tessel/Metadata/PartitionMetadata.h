#pragma once

// The header metadata of one MXF partition in memory: its metadata sets (in creation
// order), its dark sets, and its PartitionDictionary (meta-dictionary and primer).
// The partition owns everything in it; sets live as long as the partition.
//
// Reading a file (the MXF reader):
//   1. partitionDictionary().addEntry(tag, label) for every primer pack entry;
//   2. per local set: createParsedMetadataSet(key, berOctetCount), then
//      MetadataSet::addParsedItem(tag, bytes, size) per item, in file order;
//      per triplet that is not a local set: addDarkMetadataSet;
//   3. resolveReferences() once every set is read.
// Writing one: the primer entries (after every set was serialised, since serialising
// registers the tags it uses), then calculateSerializationOrder and
// MetadataSet::serialize(sink, partitionDictionary(), true) per set, then
// DarkMetadataSet::serialize per dark set.
//
// Look-ups by InstanceUID go through an index kept current whenever an InstanceUID
// element gets a value, so findByItem with the InstanceUID label and reference
// resolution cost O(1) on average (a hash table keyed per process).

#include "Tessel/KLV/Key.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/ElementAttributes.h"
#include "Tessel/Metadata/InstanceUIDIndex.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/OwnedPointerIterator.h"
#include "Tessel/Metadata/PartitionArena.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tessel::Types {
class SimpleDataType;
class UniversalLabel;
} // namespace Tessel::Types

namespace Tessel::Metadata {

class PartitionMetadata : public Platform::MallocAllocated {
public:
    using SetIterator = OwnedPointerIterator<MetadataSet>;
    using DarkSetIterator = OwnedPointerIterator<DarkMetadataSet>;

    // Throws Exceptions::Assertion "dictionary_" when `dictionary` is empty.
    explicit PartitionMetadata(PartitionDictionary::DictionaryPointer dictionary);
    ~PartitionMetadata();
    PartitionMetadata(const PartitionMetadata&) = delete;
    PartitionMetadata& operator=(const PartitionMetadata&) = delete;

    // The sets in creation order.
    SetIterator begin() const noexcept { return SetIterator(sets_.begin()); }
    SetIterator end() const noexcept { return SetIterator(sets_.end()); }
    std::size_t size() const noexcept { return sets_.size(); }

    // The sets whose key is `key` (registry version byte ignored), in creation order.
    // A linear pass over the sets.
    std::vector<MetadataSet*> find(const KLV::Key& key) const;

    // The sets whose element labelled `label` (version byte ignored) holds a value
    // equal to `value`, in creation order. With the InstanceUID label this is a look-up
    // in the InstanceUID index (O(1) on average); `value` may then be a UUID or a reference
    // (whose target() is compared). Any other label costs a pass over the sets.
    std::vector<MetadataSet*> findByItem(const Types::UniversalLabel& label,
                                         const Types::SimpleDataType& value) const;

    // The first set created with InstanceUID `uid`, or null; O(1) on average.
    MetadataSet* findByInstanceUID(const Types::UUID& uid) const;
    // How many sets carry InstanceUID `uid`; O(1) on average, however many share it.
    std::size_t countByInstanceUID(const Types::UUID& uid) const;

    // Creates a set of a described key (version byte ignored; the set keeps `key` as
    // given) with one empty element per attribute of its dictionary entry and a new
    // InstanceUID (Factories::UID::generateUUID). Returns null, creating nothing,
    // when the dictionary does not describe the key.
    MetadataSet* createMetadataSet(const KLV::Key& key);

    // For the MXF reader: creates a set for a local set read from a file, keeping its
    // exact key and the octet count of its BER length (1 to 9); its items follow with
    // MetadataSet::addParsedItem. A described key gives a MetadataSet with empty
    // described elements and no InstanceUID yet; any other key a DarkParsedGroup.
    // Throws Exceptions::InvalidLength as MetadataSet::setBEROctetCount does.
    MetadataSet* createParsedMetadataSet(const KLV::Key& key, std::uint8_t berOctetCount);

    // Takes `set` over and appends it to the dark sets. Throws Exceptions::Assertion
    // "set" when it is null.
    void addDarkMetadataSet(std::unique_ptr<DarkMetadataSet> set);

    // The dark sets in the order they were added.
    DarkSetIterator darkBegin() const noexcept { return DarkSetIterator(darkSets_.begin()); }
    DarkSetIterator darkEnd() const noexcept { return DarkSetIterator(darkSets_.end()); }
    std::size_t darkSize() const noexcept { return darkSets_.size(); }

    // Fills `order` (cleared first) with the order in which the sets are written: the
    // first Preface set, then every set reached from it through strong references
    // (and weak ones too with `followWeakReferences`), depth first in element order
    // (described elements, then invalid ones), each set once; then, with
    // `appendUnreached`, every other set in creation order. Returns how many sets
    // that tail holds (0 without `appendUnreached`; every set when there is no
    // Preface). References are followed when resolved or when the index knows
    // their UUID. Needs memory linear in the number of sets and references, no
    // recursion.
    std::uint32_t calculateSerializationOrder(std::vector<MetadataSet*>& order,
                                              bool appendUnreached = true,
                                              bool followWeakReferences = false) const;

    // Resolves every unverified reference whose UUID the index knows (to the first set
    // created with that InstanceUID); returns how many stay unverified (dangling).
    std::size_t resolveReferences();

    PartitionDictionary& partitionDictionary() noexcept { return dictionary_; }
    const PartitionDictionary& partitionDictionary() const noexcept { return dictionary_; }

private:
    friend class MetadataSet;
    friend class ElementFactory;

    MetadataSet* adopt(std::unique_ptr<MetadataSet> set);
    InstanceUIDIndex& instanceUIDIndex() noexcept { return index_; }
    ElementAttributes& elementAttributes() noexcept { return attributes_; }
    PartitionArena& arena() noexcept { return arena_; }

    PartitionDictionary dictionary_;
    ElementAttributes attributes_; // before the sets, whose elements point into it
    PartitionArena arena_;         // before the sets, which live in it
    std::vector<std::unique_ptr<MetadataSet>> sets_;
    std::vector<std::unique_ptr<DarkMetadataSet>> darkSets_;
    InstanceUIDIndex index_;
};

} // namespace Tessel::Metadata
