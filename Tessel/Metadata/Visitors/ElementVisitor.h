#pragma once

// Double dispatch over the six kinds of element of a constant metadata set:
// Element::accept calls the overload of the element's own kind.

#include "Tessel/Metadata/Visitors/ElementKinds.h"
#include "Tessel/Platform.h"

namespace Tessel::Metadata::Visitors {

class ElementVisitor : public Platform::MallocAllocated {
public:
    virtual ~ElementVisitor() = default;

    virtual void visit(const SimpleElement& element) = 0;
    virtual void visit(const ArrayElement& element) = 0;
    virtual void visit(const BatchElement& element) = 0;
    virtual void visit(const ReferenceElement& element) = 0;
    virtual void visit(const ArrayReferenceElement& element) = 0;
    virtual void visit(const BatchReferenceElement& element) = 0;

protected:
    ElementVisitor() = default;
    ElementVisitor(const ElementVisitor&) = default;
    ElementVisitor& operator=(const ElementVisitor&) = default;
};

} // namespace Tessel::Metadata::Visitors
