/*
 * Holds one element definition and decides whether two of them agree.
 */
#include "Tessel/MetaMetadata/MetaElement.h"

#include "Tessel/MetaMetadata/VersionlessLabel.h"

namespace Tessel::MetaMetadata {

MetaElement::MetaElement(const Types::UniversalLabel& universalLabel,
                         Types::Identifiers::Identifier dataType, std::uint16_t staticLocalTag,
                         PropertyMap properties)
    : universalLabel_(universalLabel), dataType_(dataType), staticLocalTag_(staticLocalTag),
      properties_(std::move(properties)) {
}

MetaElement::~MetaElement() = default;

// Default for single values; MetaCollectionElement overrides it.
Types::Identifiers::Identifier MetaElement::itemType() const noexcept {
    return Types::Identifiers::Unknown;
}

// Calling the virtual itemType() on both sides lets this one comparison cover collections too: an
// Array of one item type differs from an Array of another, and no override is needed.
bool MetaElement::sameDefinition(const MetaElement& other) const {
    return versionless(universalLabel_.bytes()) == versionless(other.universalLabel_.bytes()) &&
           dataType_ == other.dataType_ && itemType() == other.itemType() &&
           staticLocalTag_ == other.staticLocalTag_ && properties_ == other.properties_;
}

} // namespace Tessel::MetaMetadata
