/*
 * Adds only visitor dispatch to CollectionReferenceElement, which stores, reads and writes
 * references; accept is defined here because the visit overload follows the static type of *this.
 */
#include "Tessel/Metadata/ArrayReferenceElement.h"

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"

namespace Tessel::Metadata {

ArrayReferenceElement::ArrayReferenceElement(ElementDescription description)
    : CollectionReferenceElement(std::move(description)) {
}

void ArrayReferenceElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void ArrayReferenceElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

} // namespace Tessel::Metadata
