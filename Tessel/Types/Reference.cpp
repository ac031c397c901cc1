/*
 * Text and KLV output both go through target(), so they follow a resolved object's current
 * identifier and otherwise use the stored UUID.
 */
#include "Tessel/Types/Reference.h"

#include "Tessel/Types/ReferenceTarget.h"

namespace Tessel::Types {

Reference::Reference(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier type) {
    requireFixedSize(type, size);
    uuid_ = UUID(source, size);
}

UUID Reference::target() const {
    return resolved_ != nullptr ? resolved_->referenceTargetInstanceUID() : uuid_;
}

std::wstring Reference::toString() const {
    return target().toString(DottedHexadecimal);
}

void Reference::resolve(const ReferenceTarget* target) {
    // Saves the old target's identifier before the pointer is replaced, so the old target must
    // still be alive here.
    uuid_ = this->target();
    resolved_ = target;
}

void Reference::write(DataIO::DataSink& sink) const {
    target().write(sink);
}

} // namespace Tessel::Types
