#pragma once

// Visitor over metadata sets being filled, called back by MetadataSet::accept. Dark parsed groups
// call the same slot; tell them apart by their dynamic type.

#include "Tessel/Platform.h"

namespace Tessel::Metadata {
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::Metadata::Visitors {

class NonConstMetadataSetVisitor : public Platform::MallocAllocated {
public:
    virtual ~NonConstMetadataSetVisitor() = default;

    virtual void visit(MetadataSet& set) = 0;

protected:
    NonConstMetadataSetVisitor() = default;
    NonConstMetadataSetVisitor(const NonConstMetadataSetVisitor&) = default;
    NonConstMetadataSetVisitor& operator=(const NonConstMetadataSetVisitor&) = default;
};

} // namespace Tessel::Metadata::Visitors
