/*
 * Sorts an element's dictionary attribute into one of three kinds by double dispatch and sets
 * every field on each visit, so a reused visitor keeps nothing from the one before.
 */
#include "XMLBuilder/ToXMLMetaAttributeVisitor.h"

#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "XMLBuilder/XMLBuilderUtils.h"

namespace Tessel::XMLBuilder {

void ToXMLMetaAttributeVisitor::visit(const MetaMetadata::MetaAttribute& attribute) {
    attributeType_ = AttributeType::Regular;
    metaElement_ = attribute.metaElement();
    schemaIndex_ = attribute.property(SCHEMAINDEX).c_str();
    localTag_.clear();
}

void ToXMLMetaAttributeVisitor::visit(const MetaMetadata::MisplacedAttribute& attribute) {
    attributeType_ = AttributeType::Misplaced;
    metaElement_ = attribute.metaElement();
    // The null index is what makes parseValidElements leave the element out.
    schemaIndex_ = nullptr;
    localTag_.clear();
}

void ToXMLMetaAttributeVisitor::visit(const MetaMetadata::UnknownAttribute& attribute) {
    attributeType_ = AttributeType::Unknown;
    // Without a meta element the writer falls back to the DarkElement name.
    metaElement_ = nullptr;
    schemaIndex_ = nullptr;
    localTag_ = attribute.localTag().toString(Types::DottedHexadecimal);
}

} // namespace Tessel::XMLBuilder
