#pragma once

// One metadata set (an ST 377-1 local set) of a partition: its key, its dictionary
// entry, its elements, and its InstanceUID. Sets belong to their partition and are
// made only by it (PartitionMetadata::createMetadataSet, createParsedMetadataSet).
//
// The described elements (begin..end) are those of the set's dictionary entry; the
// invalid elements (invalidBegin..invalidEnd) are those the entry does not list:
// misplaced ones (the dictionary knows the element, but not in this kind of set) and
// unknown ones (the dictionary does not know the local tag).

#include "Tessel/KLV/Key.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/OwnedPointerIterator.h"
#include "Tessel/Metadata/PartitionArena.h"
#include "Tessel/Templates.h"
#include "Tessel/Types/ReferenceTarget.h"
#include "Tessel/Types/UUID.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
} // namespace Tessel::DataIO

namespace Tessel::MetaMetadata {
class MetaMetadataSet;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {

class PartitionDictionary;
class PartitionMetadata;

namespace Visitors {
class MetadataSetVisitor;
class NonConstMetadataSetVisitor;
} // namespace Visitors

class MetadataSet : public Types::ReferenceTarget, public PartitionArena::Allocated {
public:
    using ElementIterator = OwnedPointerIterator<Element>;
    using MetaMetadataSetPointer =
        Templates::SharedPtr<const MetaMetadata::MetaMetadataSet, Templates::LockedCounter>;

    // The BER octet count of sets made in memory: 4 bytes, 0x83 and three length bytes.
    static constexpr std::uint8_t defaultBEROctetCount = 4;

    ~MetadataSet() override;
    MetadataSet(const MetadataSet&) = delete;
    MetadataSet& operator=(const MetadataSet&) = delete;

    // The key exactly as given at creation (a file's registry version byte kept).
    const KLV::Key& key() const noexcept { return key_; }

    // The dictionary entry; null when the dictionary does not describe the key.
    const MetaMetadata::MetaMetadataSet* metaMetadataSet() const noexcept {
        return metaMetadataSet_.get();
    }

    PartitionMetadata& partition() const noexcept { return *partition_; }

    // Position of the set in the partition's creation order.
    std::size_t creationIndex() const noexcept { return creationIndex_; }

    // The value of the InstanceUID element (a UUID, or for a dark parsed group the 16
    // bytes of the item the primer maps to the InstanceUID label); the all-zero UUID
    // when the set has none.
    Types::UUID instanceUID() const;
    bool hasInstanceUID() const noexcept { return hasIndexedInstanceUID_; }

    // The same as instanceUID(): what resolved references to this set name.
    Types::UUID referenceTargetInstanceUID() const override;

    // The described elements: for a set made in memory, one per attribute of the
    // dictionary entry, in the entry's order; for a set read from a file, those of the
    // file's items in item order, then empty ones for the attributes it lacked.
    ElementIterator begin() const noexcept { return ElementIterator(elements_.begin()); }
    ElementIterator end() const noexcept { return ElementIterator(elements_.end()); }
    std::size_t size() const noexcept { return elements_.size(); }

    // The invalid elements, in the order they were added.
    ElementIterator invalidBegin() const noexcept { return ElementIterator(invalid().begin()); }
    ElementIterator invalidEnd() const noexcept { return ElementIterator(invalid().end()); }
    std::size_t invalidSize() const noexcept { return invalid().size(); }

    // The first element (described, then invalid) whose label is `label`, the
    // registry version byte ignored; null when there is none.
    Element* findElement(const Types::UniversalLabel& label) const;

    // Adds an invalid element for `attribute` (a MisplacedAttribute or an
    // UnknownAttribute; a MetaAttribute is accepted too) and returns it, empty. Its
    // kind follows the attribute's dictionary element as in createMetadataSet; an
    // unknown attribute gives a SimpleElement of the Unknown type. Throws
    // Exceptions::Assertion "attribute" when `attribute` is empty.
    Element* createInvalidElement(Element::MetaAttributePointer attribute);

    // For the MXF reader: adds the item of a local set read from a file, `size` value
    // bytes at `bytes` under `localTag`, in file order. The tag is looked up in the
    // partition's primer (PartitionDictionary::find, then the dictionary's static
    // tags). An item of the set's own entry fills the described element (moved
    // behind the items read before it); an item whose label the dictionary knows
    // elsewhere becomes a misplaced element; any other becomes an unknown element
    // holding the raw bytes, and so does a known item whose type has a fixed size
    // other than `size` (UnknownAttribute::ValueSizeNotOfType; some writers use
    // another form), and a known item whose bytes do not decode as its type or hold
    // a text that no text document can carry (Types::textFault):
    // UnknownAttribute::ValueNotDecodable, what is wrong with it then put into
    // `*damage` when `damage` is not null. In a DarkParsedGroup every item is an
    // unknown element. The value is decoded with Types::decodeValue (references come
    // out unverified: call PartitionMetadata::resolveReferences once all sets are
    // read). Returns the element. Throws Exceptions::InvalidFormat "set <key>: local
    // tag xxxx occurs twice" for a repeated described item; the set is unchanged then.
    Element* addParsedItem(std::uint16_t localTag, const std::uint8_t* bytes, std::size_t size,
                           std::wstring* damage = nullptr);

    // The octet count of the BER length that serialize writes: the count given at
    // creation (defaultBEROctetCount for sets made in memory), or the minimal count
    // when that one cannot code the value's length.
    std::uint8_t berLength() const;

    // Sets the preferred BER octet count. Throws Exceptions::InvalidLength "a BER
    // length has 1 to 9 octets, not N" outside 1..9.
    void setBEROctetCount(std::uint8_t octetCount);

    // Byte count of the set in local-set form: the value (every non-null element as
    // tag, 2-byte length, value: first the items read from a file, in file order, then
    // the described elements, in the entry's order, then the invalid elements made by
    // createInvalidElement, in the order they were made — so a set made in memory or
    // from XML puts its described items first, for readers that stop at an item they
    // cannot parse; an unknown element whose label is that of an element of the entry,
    // raw bytes kept for it, stands right behind that element instead), plus key and BER
    // length when `withKeyAndLength`. Throws
    // Exceptions::InvalidLength "set <key>, <element name>: a value of N bytes does not
    // fit a local set item" for a value above 65535 bytes.
    std::size_t serializedSize(bool withKeyAndLength) const;

    // Writes what serializedSize counts, taking the local tags from `dictionary`
    // (PartitionDictionary::findOrGenerate, which registers new tags there; pass the
    // partition's own). Fails as serializedSize and findOrGenerate do before any
    // byte is written, and as the sink does.
    void serialize(DataIO::DataSink& sink, PartitionDictionary& dictionary,
                   bool withKeyAndLength) const;
    // The same for a dictionary that must not change (a writer holding a constant
    // partition): every tag must be known already (PartitionDictionary::findTag), as
    // every tag of a set read from a file is. Throws Exceptions::InvalidFormat "set
    // <key>, <element name>: no local tag is registered for <label>" otherwise,
    // before any byte is written.
    void serialize(DataIO::DataSink& sink, const PartitionDictionary& dictionary,
                   bool withKeyAndLength) const;

    virtual void accept(Visitors::MetadataSetVisitor& visitor) const;
    virtual void accept(Visitors::NonConstMetadataSetVisitor& visitor);

protected:
    MetadataSet(PartitionMetadata& partition, const KLV::Key& key,
                MetaMetadataSetPointer metaMetadataSet, std::size_t creationIndex,
                std::uint8_t berOctetCount);

private:
    friend class PartitionMetadata;
    friend class Element;

    // Gives the set one empty described element per attribute of its entry.
    void createDescribedElements();
    Element* adopt(std::unique_ptr<Element> element, bool described);
    // Adopts an invalid element read from a file, behind the items read before it.
    Element* adoptParsed(std::unique_ptr<Element> element);
    // Moves `element` (just filled from a file, or just adopted when not `described`)
    // behind the items read before it in the write order.
    void moveIntoFileOrder(const Element& element, bool described);
    // Lists the write order in Irregular::writeOrder when it is still that of the lists.
    void spellOutWriteOrder();
    // The invalid elements (an empty list when there are none).
    const std::vector<std::unique_ptr<Element>>& invalid() const noexcept;
    bool isInstanceUIDElement(const Element& element) const;
    // For an unknown element whose label (through the primer) is that of an attribute of
    // the set's entry: the described element of that attribute; null otherwise.
    const Element* describedSlotOf(const Element& element) const;
    // Called by elements whose value changed; re-indexes the InstanceUID element.
    void elementValueChanged(const Element& element);
    void updateInstanceUIDIndex();
    std::size_t valueSize() const;
    // The serialisation with the local tags that `tagOf` gives each non-null element.
    void serializeWith(DataIO::DataSink& sink, bool withKeyAndLength,
                       const std::function<Types::LocalTag(const Element&)>& tagOf) const;

    PartitionMetadata* partition_;
    KLV::Key key_;
    MetaMetadataSetPointer metaMetadataSet_;
    std::size_t creationIndex_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::size_t parsedItems_ = 0; // described elements already filled from a file
    // What only a set with invalid elements needs, made with the first one.
    struct Irregular {
        std::vector<std::unique_ptr<Element>> invalid;
        // Every element in the order serialize writes them: the items read from a file
        // in file order (the first fileItems), then the described elements not read
        // from a file, then the invalid elements made by createInvalidElement. Empty
        // while that order is the described elements then the invalid ones.
        std::vector<const Element*> writeOrder;
        std::size_t fileItems = 0;
    };
    std::unique_ptr<Irregular> irregular_;
    const Element* instanceUIDElement_ = nullptr;
    Types::UUID::Bytes indexedInstanceUID_{}; // when hasIndexedInstanceUID_
    bool hasIndexedInstanceUID_ = false;
    std::uint8_t berOctetCount_;
};

} // namespace Tessel::Metadata
