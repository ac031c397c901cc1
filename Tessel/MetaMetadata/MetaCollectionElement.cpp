/*
 * Adds an item type to an element definition and restricts its data type to collections.
 */
#include "Tessel/MetaMetadata/MetaCollectionElement.h"

#include "Tessel/Exceptions.h"

namespace Tessel::MetaMetadata {

MetaCollectionElement::MetaCollectionElement(const Types::UniversalLabel& universalLabel,
                                             Types::Identifiers::Identifier collectionType,
                                             Types::Identifiers::Identifier dataSubType,
                                             std::uint16_t staticLocalTag, PropertyMap properties)
    : MetaElement(universalLabel, collectionType, staticLocalTag, std::move(properties)),
      dataSubType_(dataSubType) {
    // Runs after the base class has taken the type. Only the collection type is checked here;
    // parseType is what keeps collections out of the item type.
    TESSEL_ASSERT(collectionType == Types::Identifiers::Array ||
                  collectionType == Types::Identifiers::Batch);
}

} // namespace Tessel::MetaMetadata
