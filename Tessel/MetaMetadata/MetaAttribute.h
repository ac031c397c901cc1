#pragma once

// An element as a set's dictionary entry describes it: the element definition, how
// strongly the set requires it, and its "SchemaIndex" (its position in the set).

#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/PropertyMap.h"
#include "Tessel/MetaMetadata/RequiredStatus.h"
#include "Tessel/Templates.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel::MetaMetadata {

class MetaAttribute : public AbstractMetaAttribute {
public:
    // Throws Exceptions::Assertion "metaElement_" when `metaElement` is null.
    MetaAttribute(Templates::SharedPtr<const MetaElement> metaElement,
                  RequiredStatus requiredStatus, std::uint32_t schemaIndex);

    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    // Never null.
    const MetaElement* metaElement() const noexcept { return metaElement_.get(); }
    const Templates::SharedPtr<const MetaElement>& sharedMetaElement() const noexcept {
        return metaElement_;
    }
    RequiredStatus requiredStatus() const noexcept { return requiredStatus_; }
    std::uint32_t schemaIndex() const noexcept { return schemaIndex_; }

    // "SchemaIndex" (decimal text); an empty text for any other name.
    const std::wstring& property(std::wstring_view name) const {
        return properties_.property(name);
    }

private:
    Templates::SharedPtr<const MetaElement> metaElement_;
    RequiredStatus requiredStatus_;
    std::uint32_t schemaIndex_;
    PropertyMap properties_;
};

} // namespace Tessel::MetaMetadata
