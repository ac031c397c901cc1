/*
 * Holds a single reference and leaves the rules about kind, partition and index look-up to the
 * ReferenceResolution functions. The setters finish their checks before calling replace, so a
 * refused reference leaves the old one in place.
 */
#include "Tessel/Metadata/ReferenceElement.h"

#include "Tessel/Metadata/DecodeAs.h"
#include "Tessel/Metadata/ReferenceResolution.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"

namespace Tessel::Metadata {

ReferenceElement::ReferenceElement(ElementDescription description)
    : SingleValueElement(std::move(description)) {
}

MetadataSet* ReferenceElement::target() const noexcept {
    return held() ? resolvedSet(*held()) : nullptr;
}

void ReferenceElement::set(MetadataSet* target) {
    replace(makeResolvedReference(dataType(), target, *this));
}

void ReferenceElement::setUnverifiedReference(std::unique_ptr<Types::Reference> reference) {
    if (reference)
        checkReferenceKind(*reference, dataType(), *this);
    replace(std::move(reference));
}

bool ReferenceElement::resolve() {
    // Also false when the element is empty, so a caller that counts dangling references has to
    // test isNull first.
    return held() && resolveThroughIndex(*held(), *this);
}

void ReferenceElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void ReferenceElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

void ReferenceElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    // Decoded bytes take the same path as a caller's reference, including the kind check, and stay
    // unverified until resolve finds the set.
    setUnverifiedReference(
        decodeAs<Types::Reference>(dataType(), Types::Identifiers::Unknown, bytes, size));
}

} // namespace Tessel::Metadata
