/*
 * Shares storage and byte format with the array kind through CollectionReferenceElement, whose
 * vector keeps entries in insertion order; what differs here is the type that accept shows to
 * visitors.
 */
#include "Tessel/Metadata/BatchReferenceElement.h"

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"

namespace Tessel::Metadata {

BatchReferenceElement::BatchReferenceElement(ElementDescription description)
    : CollectionReferenceElement(std::move(description)) {
}

void BatchReferenceElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void BatchReferenceElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

} // namespace Tessel::Metadata
