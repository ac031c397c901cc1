#pragma once

// The choice of element kind from a dictionary attribute, for the sets.

#include "Tessel/Metadata/Element.h"

#include <memory>

namespace Tessel::Metadata {

class ElementFactory {
public:
    // A new empty element of `set` for `attribute`: by the data type of the attribute's
    // dictionary element a ReferenceElement (StrongReference, WeakReference), an
    // ArrayReferenceElement or BatchReferenceElement (Array or Batch of references),
    // an ArrayElement or BatchElement (other arrays and batches) or a SimpleElement;
    // an UnknownAttribute gives a SimpleElement of the Unknown type. The element is
    // not yet in the set. Throws Exceptions::Assertion "px_ != 0" for an empty
    // attribute.
    static std::unique_ptr<Element> make(MetadataSet& set, Element::MetaAttributePointer attribute);
    // The same for an attribute already entered in the set's partition.
    static std::unique_ptr<Element> make(MetadataSet& set, const ElementAttribute& attribute);

private:
    // A new element of `Kind` in the arena of the set's partition.
    template <typename Kind>
    static std::unique_ptr<Element> inArena(ElementDescription description);
};

} // namespace Tessel::Metadata
