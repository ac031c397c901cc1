/*
 * Finds the dictionary element behind a set element's attribute through double dispatch; each
 * visit overwrites the stored pointer, with null for an unknown attribute, so a reused visitor
 * does not keep the answer of an earlier one.
 */
#include "XMLBuilder/FromXMLMetaAttributeVisitor.h"

#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"

namespace Tessel {

FromXMLMetaAttributeVisitor::~FromXMLMetaAttributeVisitor() = default;

void FromXMLMetaAttributeVisitor::visit(const MetaMetadata::MetaAttribute& attribute) {
    metaElement_ = attribute.metaElement();
}

void FromXMLMetaAttributeVisitor::visit(const MetaMetadata::MisplacedAttribute& attribute) {
    metaElement_ = attribute.metaElement();
}

void FromXMLMetaAttributeVisitor::visit(const MetaMetadata::UnknownAttribute&) {
    metaElement_ = nullptr;
}

} // namespace Tessel
