/*
 * Ties an element definition to its requirement and position within one set.
 */
#include "Tessel/MetaMetadata/MetaAttribute.h"

#include "Tessel/MetaMetadata/PropertyNames.h"

namespace Tessel::MetaMetadata {

// The index is kept both as a number and as decimal text, so property() can return a reference
// without converting.
MetaAttribute::MetaAttribute(Templates::SharedPtr<const MetaElement> metaElement,
                             RequiredStatus requiredStatus, std::uint32_t schemaIndex)
    : metaElement_(std::move(metaElement)), requiredStatus_(requiredStatus),
      schemaIndex_(schemaIndex),
      properties_(PropertyMap::Map{{PropertyNames::SchemaIndex, std::to_wstring(schemaIndex)}}) {
    TESSEL_ASSERT(metaElement_);
}

void MetaAttribute::accept(AbstractMetaAttributeVisitor& visitor) const {
    visitor.visit(*this);
}

} // namespace Tessel::MetaMetadata
