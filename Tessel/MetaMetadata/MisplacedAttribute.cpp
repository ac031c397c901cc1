/*
 * Wraps a known element for visitors, without any requirement or position.
 */
#include "Tessel/MetaMetadata/MisplacedAttribute.h"

namespace Tessel::MetaMetadata {

MisplacedAttribute::MisplacedAttribute(Templates::SharedPtr<const MetaElement> metaElement)
    : metaElement_(std::move(metaElement)) {
    // Upholds the promise that metaElement() is never null.
    TESSEL_ASSERT(metaElement_);
}

void MisplacedAttribute::accept(AbstractMetaAttributeVisitor& visitor) const {
    visitor.visit(*this);
}

} // namespace Tessel::MetaMetadata
