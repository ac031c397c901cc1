/*
 * Chooses the element class for a dictionary attribute. The attribute's class first yields either
 * a dictionary element or a bare local tag, and both go into the ElementDescription that the new
 * element is built from. The data type, and for collections the item type, then selects one of six
 * element kinds.
 */
#include "Tessel/Metadata/ElementFactory.h"

#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"

namespace Tessel::Metadata {

namespace {

// Applied both to an element's own type and to the item type of a collection.
bool isReference(Types::Identifiers::Identifier type) {
    return type == Types::Identifiers::StrongReference || type == Types::Identifiers::WeakReference;
}

} // namespace

std::unique_ptr<Element> ElementFactory::make(MetadataSet& set,
                                              Element::MetaAttributePointer attribute) {
    // The attribute must not be empty, as it is dereferenced at once.
    const MetaMetadata::AbstractMetaAttribute& abstract = *attribute;
    const MetaMetadata::MetaElement* metaElement = nullptr;
    std::uint16_t unknownLocalTag = 0;
    // The pointer casts give null on a mismatch and fall through to the next case. The last one
    // casts a reference, so an attribute of some other class throws std::bad_cast instead of
    // passing as unknown.
    if (const auto* regular = dynamic_cast<const MetaMetadata::MetaAttribute*>(&abstract))
        metaElement = regular->metaElement();
    else if (const auto* misplaced =
                 dynamic_cast<const MetaMetadata::MisplacedAttribute*>(&abstract))
        metaElement = misplaced->metaElement();
    else
        unknownLocalTag =
            dynamic_cast<const MetaMetadata::UnknownAttribute&>(abstract).localTag().value();

    ElementDescription description(set, std::move(attribute), metaElement, unknownLocalTag);
    // Without a dictionary element there is no data type to choose by, so unknown attributes
    // become simple elements; this return also guards the dereference below.
    if (!metaElement)
        return std::make_unique<SimpleElement>(std::move(description));
    const auto type = metaElement->dataType();
    if (isReference(type))
        return std::make_unique<ReferenceElement>(std::move(description));
    if (type == Types::Identifiers::Array || type == Types::Identifiers::Batch) {
        const auto* collection =
            dynamic_cast<const MetaMetadata::MetaCollectionElement*>(metaElement);
        // A batch whose item type is StrongReference becomes a BatchReferenceElement. A collection
        // type whose dictionary element is not a MetaCollectionElement has no item type to ask for
        // and counts as holding simple values.
        const bool ofReferences = collection && isReference(collection->dataSubType());
        if (type == Types::Identifiers::Array) {
            if (ofReferences)
                return std::make_unique<ArrayReferenceElement>(std::move(description));
            return std::make_unique<ArrayElement>(std::move(description));
        }
        if (ofReferences)
            return std::make_unique<BatchReferenceElement>(std::move(description));
        return std::make_unique<BatchElement>(std::move(description));
    }
    // All remaining data types end here, so a new type gets a SimpleElement unless a case is added
    // above.
    return std::make_unique<SimpleElement>(std::move(description));
}

} // namespace Tessel::Metadata
