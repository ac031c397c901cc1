#pragma once

// Double dispatch over the six kinds of element of a metadata set being filled:
// Element::accept calls the overload of the element's own kind.

#include "Tessel/Metadata/Visitors/ElementKinds.h"
#include "Tessel/Platform.h"

namespace Tessel::Metadata::Visitors {

class NonConstElementVisitor : public Platform::MallocAllocated {
public:
    virtual ~NonConstElementVisitor() = default;

    virtual void visit(SimpleElement& element) = 0;
    virtual void visit(ArrayElement& element) = 0;
    virtual void visit(BatchElement& element) = 0;
    virtual void visit(ReferenceElement& element) = 0;
    virtual void visit(ArrayReferenceElement& element) = 0;
    virtual void visit(BatchReferenceElement& element) = 0;

protected:
    NonConstElementVisitor() = default;
    NonConstElementVisitor(const NonConstElementVisitor&) = default;
    NonConstElementVisitor& operator=(const NonConstElementVisitor&) = default;
};

} // namespace Tessel::Metadata::Visitors
