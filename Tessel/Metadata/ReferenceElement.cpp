#include "Tessel/Metadata/ReferenceElement.h"

#include "Tessel/Metadata/DecodeAs.h"
#include "Tessel/Metadata/ReferenceResolution.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/Reference.h"

namespace Tessel::Metadata {

ReferenceElement::ReferenceElement(ElementDescription description)
    : Element(std::move(description)) {
}

ReferenceElement::~ReferenceElement() = default;

MetadataSet* ReferenceElement::target() const noexcept {
    return reference_ ? resolvedSet(*reference_) : nullptr;
}

void ReferenceElement::set(MetadataSet* target) {
    reference_ = makeResolvedReference(dataType(), target, *this);
    valueChanged();
}

void ReferenceElement::setUnverifiedReference(std::unique_ptr<Types::Reference> reference) {
    if (reference)
        checkReferenceKind(*reference, dataType(), *this);
    reference_ = std::move(reference);
    valueChanged();
}

bool ReferenceElement::resolve() {
    return reference_ && resolveThroughIndex(*reference_, *this);
}

void ReferenceElement::clear() {
    reference_.reset();
    valueChanged();
}

void ReferenceElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void ReferenceElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

std::size_t ReferenceElement::valueSize() const {
    return reference_ ? reference_->serializedSize() : 0;
}

void ReferenceElement::writeValue(DataIO::DataSink& sink) const {
    if (reference_)
        reference_->write(sink);
}

void ReferenceElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    setUnverifiedReference(
        decodeAs<Types::Reference>(dataType(), Types::Identifiers::Unknown, bytes, size));
}

} // namespace Tessel::Metadata
