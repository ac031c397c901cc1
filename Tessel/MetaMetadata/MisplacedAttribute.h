#pragma once

// An element the dictionary knows that stands in a set whose dictionary entry does not
// list it.

#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Templates.h"

namespace Tessel::MetaMetadata {

class MisplacedAttribute : public AbstractMetaAttribute {
public:
    // Throws Exceptions::Assertion "metaElement_" when `metaElement` is null.
    explicit MisplacedAttribute(Templates::SharedPtr<const MetaElement> metaElement);

    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    // Never null.
    const MetaElement* metaElement() const noexcept { return metaElement_.get(); }
    const Templates::SharedPtr<const MetaElement>& sharedMetaElement() const noexcept {
        return metaElement_;
    }

private:
    Templates::SharedPtr<const MetaElement> metaElement_;
};

} // namespace Tessel::MetaMetadata
