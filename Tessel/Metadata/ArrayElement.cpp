/*
 * Passes false to CollectionElement, which makes it refuse a batch and create an array on the
 * first append; both accept methods hand the visitor the concrete element type.
 */
#include "Tessel/Metadata/ArrayElement.h"

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"

namespace Tessel::Metadata {

ArrayElement::ArrayElement(ElementDescription description)
    : CollectionElement(std::move(description), false) {
}

void ArrayElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void ArrayElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

} // namespace Tessel::Metadata
