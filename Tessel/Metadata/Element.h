#pragma once

// One element (property) of a metadata set: the dictionary attribute that describes
// it and, in the derived kinds, its value. Elements belong to their set; the set
// makes them (MetadataSet::createInvalidElement, PartitionMetadata::createMetadataSet,
// MetadataSet::addParsedItem) and destroys them with itself.

#include "Tessel/Metadata/PartitionArena.h"
#include "Tessel/Templates.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/LocalTag.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tessel::DataIO {
class DataSink;
} // namespace Tessel::DataIO

namespace Tessel::MetaMetadata {
class AbstractMetaAttribute;
class MetaElement;
} // namespace Tessel::MetaMetadata

namespace Tessel::Types {
class UniversalLabel;
} // namespace Tessel::Types

namespace Tessel::Metadata {

class MetadataSet;
class PartitionDictionary;

namespace Visitors {
class ElementVisitor;
class NonConstElementVisitor;
} // namespace Visitors

struct ElementAttribute;

// What every element kind is built from. Only the element factory makes these, for
// the sets, so only a set builds its elements.
class ElementDescription {
    friend class ElementFactory;
    friend class Element;

    ElementDescription(MetadataSet& set, const ElementAttribute& attribute)
        : set_(&set), attribute_(&attribute) {}

    MetadataSet* set_;
    const ElementAttribute* attribute_; // kept by the partition (ElementAttributes)
};

class Element : public PartitionArena::Allocated {
public:
    using MetaAttributePointer =
        Templates::SharedPtr<const MetaMetadata::AbstractMetaAttribute, Templates::LockedCounter>;

    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // The dictionary attribute: a MetaAttribute for an element of the set's own
    // dictionary entry, a MisplacedAttribute or an UnknownAttribute for an invalid
    // one. Never empty.
    const MetaAttributePointer& metaAttribute() const noexcept;

    // The dictionary element that the attribute describes; null for an unknown element.
    const MetaMetadata::MetaElement* metaElement() const noexcept;

    // The dictionary element's data type; Identifiers::Unknown for an unknown element.
    Types::Identifiers::Identifier dataType() const noexcept;

    // The item type of an array or batch element (MetaCollectionElement::dataSubType);
    // Identifiers::Unknown for other elements.
    Types::Identifiers::Identifier itemType() const noexcept;

    // The element's label: its dictionary element's, or for an unknown element the
    // label the partition's primer registers for its local tag (an empty label when
    // none does).
    Types::UniversalLabel universalLabel() const;

    // The local tag under which the element is written into a local set: an unknown
    // element's own tag (registered in the primer with the label of the dictionary's
    // static tag when the primer has no entry for it), otherwise
    // `dictionary.findOrGenerate(universalLabel())` (which may register a new primer
    // entry). Fails as findOrGenerate does.
    Types::LocalTag localTag(PartitionDictionary& dictionary) const;

    // The same tag without registering one: empty when `dictionary` would have to
    // generate a new dynamic tag (PartitionDictionary::findTag).
    std::optional<Types::LocalTag> registeredLocalTag(const PartitionDictionary& dictionary) const;

    // A short name for messages: the dictionary element's "XMLTagName", or
    // "local tag xxxx" for an unknown element.
    std::wstring name() const;

    // The set that holds the element.
    MetadataSet& metadataSet() const noexcept { return *set_; }

    // True when the element holds no value (a collection that was never given one
    // included; a present but empty collection is not null).
    virtual bool isNull() const noexcept = 0;

    // Drops the value; isNull() is true afterwards.
    virtual void clear() = 0;

    // Calls the visitor's overload of this element's kind.
    virtual void accept(Visitors::ElementVisitor& visitor) const = 0;
    virtual void accept(Visitors::NonConstElementVisitor& visitor) = 0;

    // Byte count of the value in a local set item (0 when null).
    virtual std::size_t valueSize() const = 0;

    // Writes the value bytes of a local set item (nothing when null); fails as the
    // sink does.
    virtual void writeValue(DataIO::DataSink& sink) const = 0;

    // Replaces the value by the one coded in the `size` bytes at `bytes` (a local set
    // item's value), decoded as the element's data type; references come out
    // unverified. Fails with the decoder's Exceptions::InvalidLength or InvalidFormat
    // (Types::decodeValue) and leaves the value unchanged then.
    virtual void readValue(const std::uint8_t* bytes, std::size_t size) = 0;

protected:
    explicit Element(ElementDescription description);

    // Tells the set that the value changed (keeps the InstanceUID index current).
    void valueChanged();

private:
    MetadataSet* set_;
    const ElementAttribute* attribute_;
};

} // namespace Tessel::Metadata
