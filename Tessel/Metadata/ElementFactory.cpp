/*
 * Turns a dictionary attribute into an empty element of the matching class, built in the arena of
 * the set's partition. The overload that takes a shared pointer first gets the partition's entry
 * for it, then hands that to the other overload, which picks the class by data type and, for
 * collections, by item type. The caller owns the result.
 */
#include "Tessel/Metadata/ElementFactory.h"

#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/ElementAttributes.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"

namespace Tessel::Metadata {

namespace {

bool isReference(Types::Identifiers::Identifier type) {
    return type == Types::Identifiers::StrongReference || type == Types::Identifiers::WeakReference;
}

} // namespace

template <typename Kind>
std::unique_ptr<Element> ElementFactory::inArena(ElementDescription description) {
    // The element comes from the arena of the same partition that holds its attribute entry, and
    // is later deleted through Element's virtual destructor.
    PartitionArena& arena = description.set_->partition().arena();
    return std::unique_ptr<Element>(new (arena) Kind(description));
}

std::unique_ptr<Element> ElementFactory::make(MetadataSet& set,
                                              Element::MetaAttributePointer attribute) {
    return make(set, set.partition().elementAttributes().entryFor(std::move(attribute)));
}

std::unique_ptr<Element> ElementFactory::make(MetadataSet& set, const ElementAttribute& attribute) {
    const MetaMetadata::MetaElement* metaElement = attribute.metaElement;
    ElementDescription description(set, attribute);
    // This test must come before dataType() is called, since an unknown attribute has no
    // dictionary element to ask.
    if (!metaElement)
        return inArena<SimpleElement>(description);
    const auto type = metaElement->dataType();
    if (isReference(type))
        return inArena<ReferenceElement>(description);
    if (type == Types::Identifiers::Array || type == Types::Identifiers::Batch) {
        const auto* collection =
            dynamic_cast<const MetaMetadata::MetaCollectionElement*>(metaElement);
        // A dictionary element that is not a MetaCollectionElement counts as holding simple
        // values. For example, a Batch with item type WeakReference becomes a
        // BatchReferenceElement, while an Array with any non-reference item type becomes an
        // ArrayElement.
        const bool ofReferences = collection && isReference(collection->dataSubType());
        if (type == Types::Identifiers::Array) {
            if (ofReferences)
                return inArena<ArrayReferenceElement>(description);
            return inArena<ArrayElement>(description);
        }
        if (ofReferences)
            return inArena<BatchReferenceElement>(description);
        return inArena<BatchElement>(description);
    }
    return inArena<SimpleElement>(description);
}

} // namespace Tessel::Metadata
