#pragma once

// Tells the set reader which dictionary element describes an element of a set.

#include "Tessel/MetaMetadata/AbstractMetaAttributeVisitor.h"
#include "XMLBuilder/Export.h"

namespace Tessel::MetaMetadata {
class MetaElement;
}

namespace Tessel {

class TESSEL_API FromXMLMetaAttributeVisitor : public MetaMetadata::AbstractMetaAttributeVisitor {
public:
    FromXMLMetaAttributeVisitor() = default;
    ~FromXMLMetaAttributeVisitor() override;

    // The attribute's dictionary element.
    void visit(const MetaMetadata::MetaAttribute& attribute) override;
    // The misplaced element's dictionary element.
    void visit(const MetaMetadata::MisplacedAttribute& attribute) override;
    // No dictionary element.
    void visit(const MetaMetadata::UnknownAttribute& attribute) override;

    // The dictionary element found by the last visit; null before any and after an
    // unknown attribute.
    const MetaMetadata::MetaElement* getMetaElement() const noexcept { return metaElement_; }

private:
    const MetaMetadata::MetaElement* metaElement_ = nullptr;
};

} // namespace Tessel
