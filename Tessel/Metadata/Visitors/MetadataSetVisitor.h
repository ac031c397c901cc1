#pragma once

// Visitor over constant metadata sets, called back by MetadataSet::accept. Dark parsed groups call
// the same slot; tell them apart by their dynamic type.

#include "Tessel/Platform.h"

namespace Tessel::Metadata {
class MetadataSet;
} // namespace Tessel::Metadata

namespace Tessel::Metadata::Visitors {

class MetadataSetVisitor : public Platform::MallocAllocated {
public:
    virtual ~MetadataSetVisitor() = default;

    virtual void visit(const MetadataSet& set) = 0;

protected:
    MetadataSetVisitor() = default;
    MetadataSetVisitor(const MetadataSetVisitor&) = default;
    MetadataSetVisitor& operator=(const MetadataSetVisitor&) = default;
};

} // namespace Tessel::Metadata::Visitors
