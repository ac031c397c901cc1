#pragma once

// What the elements of one partition know of their dictionary attributes, kept once
// per attribute: each element holds one pointer to its entry rather than a shared
// pointer, a dictionary element and a tag of its own, so an element costs a few words
// and making or destroying one touches no reference count.

#include "Tessel/Metadata/Element.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace Tessel::MetaMetadata {
class MetaMetadataSet;
} // namespace Tessel::MetaMetadata

namespace Tessel::Metadata {

struct ElementAttribute {
    Element::MetaAttributePointer attribute;      // never empty
    const MetaMetadata::MetaElement* metaElement; // null for an unknown attribute
    std::uint16_t unknownLocalTag;                // an unknown attribute's tag, else 0
};

class ElementAttributes {
public:
    using MetaMetadataSetPointer =
        Templates::SharedPtr<const MetaMetadata::MetaMetadataSet, Templates::LockedCounter>;

    // The entry of `attribute` (the same entry for the same attribute object), made
    // on first use. Throws Exceptions::Assertion "px_ != 0" for an empty attribute.
    const ElementAttribute& entryFor(Element::MetaAttributePointer attribute);

    // The entries of the attributes of `set`, in the set's order, made on first use.
    // Throws Exceptions::Assertion "px_ != 0" for an empty `set`.
    const std::vector<const ElementAttribute*>& entriesOf(const MetaMetadataSetPointer& set);

private:
    struct SetEntries {
        MetaMetadataSetPointer set; // keeps the definition, and so its address, alive
        std::vector<const ElementAttribute*> entries;
    };

    std::deque<ElementAttribute> entries_; // stable addresses
    std::unordered_map<const MetaMetadata::AbstractMetaAttribute*, const ElementAttribute*>
        byAttribute_;
    std::unordered_map<const MetaMetadata::MetaMetadataSet*, SetEntries> bySet_;
};

} // namespace Tessel::Metadata
