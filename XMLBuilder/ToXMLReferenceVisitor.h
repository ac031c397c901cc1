#pragma once

// Writes what a reference of a property leads to in nested mode: the target set of a
// strong reference inside the property's element, a reference element naming the
// target of a weak reference.

#include "Tessel/Platform.h"
#include "Tessel/Types/Visitors/NullVisitor.h"
#include "XMLBuilder/Export.h"
#include "XMLBuilder/XMLBuilderUtils.h"

#include <xercesc/dom/DOMElement.hpp>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::Types {
class Reference;
} // namespace Tessel::Types

namespace Tessel::XMLBuilder {

// Gives `referenceElement` the attribute "types:TargetInstance" (in
// "urn:SMPTE:Types:MXF") holding the reference's target InstanceUID, binding "types"
// in `prefixes` when unbound. Throws xercesc::DOMException as the DOM does.
TESSEL_API void appendTargetInstance(xercesc::DOMElement& referenceElement,
                                     const Types::Reference& reference, PrefixMap& prefixes);

// Both visits pass on xercesc::DOMException from the DOM and what the set writer
// throws; other value types are ignored.
class TESSEL_API ToXMLReferenceVisitor : public Types::Visitors::NullVisitor,
                                         public Platform::MallocAllocated {
public:
    // `target` is the set that the visited reference designates; `node` the element of
    // the referring property.
    ToXMLReferenceVisitor(const Metadata::PartitionMetadata* partition,
                          const Metadata::MetadataSet* target, xercesc::DOMElement& node,
                          bool structuralOnly, PrefixMap& prefixes, MetadataSetsList& written);
    ~ToXMLReferenceVisitor() override = default;

    using Types::Visitors::NullVisitor::visit;
    // Appends a reference element named after the target's dictionary entry and "_REF";
    // nothing when the target has no entry.
    void visit(const Types::WeakReference& reference) override;
    // Writes the target set inside `node` (nothing when it was written before).
    void visit(const Types::StrongReference& reference) override;

private:
    const Metadata::PartitionMetadata* partition_;
    const Metadata::MetadataSet* target_;
    xercesc::DOMElement& node_;
    bool structuralOnly_;
    PrefixMap& prefixes_;
    MetadataSetsList& written_;
};

} // namespace Tessel::XMLBuilder
