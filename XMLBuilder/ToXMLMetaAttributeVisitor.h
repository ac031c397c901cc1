#pragma once

// Reads what the writer needs from an element's dictionary attribute: its kind, the
// dictionary element, the "SchemaIndex" of a regular attribute and the local tag of
// an unknown one.

#include "Tessel/MetaMetadata/AbstractMetaAttributeVisitor.h"
#include "XMLBuilder/Export.h"

#include <string>

namespace Tessel::MetaMetadata {
class MetaElement;
} // namespace Tessel::MetaMetadata

namespace Tessel::XMLBuilder {

// The kind of dictionary attribute of an element, as the writer sees it.
enum class AttributeType : int {
    Regular = 0,   // a MetaAttribute: an element of the set's own dictionary entry
    Misplaced = 1, // a MisplacedAttribute: a dictionary element foreign to this set
    Unknown = 2,   // an UnknownAttribute: a local tag the dictionary does not know
};

// Copyable; the fields are meaningful after a visit. No visit throws, except
// std::bad_alloc and what LocalTag::toString throws for an unknown attribute.
class TESSEL_API ToXMLMetaAttributeVisitor : public MetaMetadata::AbstractMetaAttributeVisitor {
public:
    ToXMLMetaAttributeVisitor() = default;
    ToXMLMetaAttributeVisitor(const ToXMLMetaAttributeVisitor&) = default;
    ToXMLMetaAttributeVisitor& operator=(const ToXMLMetaAttributeVisitor&) = default;
    ~ToXMLMetaAttributeVisitor() override = default;

    void visit(const MetaMetadata::MetaAttribute& attribute) override;
    void visit(const MetaMetadata::MisplacedAttribute& attribute) override;
    void visit(const MetaMetadata::UnknownAttribute& attribute) override;

    // The dictionary element; null for an unknown attribute.
    const MetaMetadata::MetaElement* getMetaElement() const noexcept { return metaElement_; }
    // The "SchemaIndex" text of a regular attribute (owned by the dictionary); null
    // for the other kinds.
    const wchar_t* getSchemaIndex() const noexcept { return schemaIndex_; }
    // The local tag of an unknown attribute in representation 0; empty otherwise.
    std::wstring getLocalTag() const { return localTag_; }
    AttributeType getAttributeType() const noexcept { return attributeType_; }

private:
    const MetaMetadata::MetaElement* metaElement_ = nullptr;
    const wchar_t* schemaIndex_ = nullptr;
    std::wstring localTag_;
    AttributeType attributeType_ = AttributeType::Regular;
};

} // namespace Tessel::XMLBuilder
