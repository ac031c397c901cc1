/*
 * Stores tag and reason as given, without a range check, and hands itself to the visitor as an
 * unknown attribute.
 */
#include "Tessel/MetaMetadata/UnknownAttribute.h"

namespace Tessel::MetaMetadata {

UnknownAttribute::UnknownAttribute(const Types::LocalTag& localTag, unsigned int reason)
    : localTag_(localTag), reason_(reason) {
}

void UnknownAttribute::accept(AbstractMetaAttributeVisitor& visitor) const {
    visitor.visit(*this);
}

} // namespace Tessel::MetaMetadata
