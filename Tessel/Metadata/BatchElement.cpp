/*
 * Passes true to CollectionElement, so setCollection takes nothing but a Types::Batch and append
 * creates one for a null element; accept gives visitors the concrete type.
 */
#include "Tessel/Metadata/BatchElement.h"

#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"

namespace Tessel::Metadata {

BatchElement::BatchElement(ElementDescription description)
    : CollectionElement(std::move(description), true) {
}

void BatchElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void BatchElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

} // namespace Tessel::Metadata
