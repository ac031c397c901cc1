#pragma once

// Writes what a reference of a property leads to in nested mode: the target set of a
// strong reference inside the property's element, a reference element naming the
// target of a weak reference.

#include "Tessel/Platform.h"
#include "Tessel/Types/Visitors/NullVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/WriterState.h"

namespace Tessel::Metadata {
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::Types {
class Reference;
} // namespace Tessel::Types

namespace Tessel::XMLBuilder {

// Gives the open element of `output` the attribute "types:TargetInstance" (in
// "urn:SMPTE:Types:MXF") holding the reference's target InstanceUID, binding "types"
// in `prefixes` when unbound. Throws what the output throws.
TESSEL_API void appendTargetInstance(XMLOutput& output, const Types::Reference& reference,
                                     PrefixMap& prefixes);

// Both visits pass on what the output and the set writer throw; other value types are
// ignored.
class TESSEL_API ToXMLReferenceVisitor : public Types::Visitors::NullVisitor,
                                         public Platform::MallocAllocated {
public:
    // `target` is the set that the visited reference designates; the element of the
    // referring property is the open element of `state.output`.
    ToXMLReferenceVisitor(WriterState& state, const Metadata::MetadataSet* target);
    ~ToXMLReferenceVisitor() override = default;

    using Types::Visitors::NullVisitor::visit;
    // Writes the reference element of writeReferenceElement.
    void visit(const Types::WeakReference& reference) override;
    // Writes the target set inside the property's element (nothing when it was written
    // before).
    void visit(const Types::StrongReference& reference) override;

    // Appends a reference element named after the target's dictionary entry and "_REF";
    // nothing when the target has no entry.
    void writeReferenceElement(const Types::Reference& reference);

private:
    WriterState& state_;
    const Metadata::MetadataSet* target_;
};

} // namespace Tessel::XMLBuilder
