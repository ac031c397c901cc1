#pragma once

// Visitor over the three kinds of dictionary attribute an element of a set can have.

#include "Tessel/Platform.h"

namespace Tessel::MetaMetadata {

class MetaAttribute;
class MisplacedAttribute;
class UnknownAttribute;

class AbstractMetaAttributeVisitor : public Platform::MallocAllocated {
public:
    virtual ~AbstractMetaAttributeVisitor() = default;

    // An element that the set's dictionary entry describes.
    virtual void visit(const MetaAttribute& attribute) = 0;
    // An element the dictionary knows, but not as an element of this kind of set.
    virtual void visit(const MisplacedAttribute& attribute) = 0;
    // An element whose local tag the dictionary does not know.
    virtual void visit(const UnknownAttribute& attribute) = 0;

protected:
    AbstractMetaAttributeVisitor() = default;
    AbstractMetaAttributeVisitor(const AbstractMetaAttributeVisitor&) = default;
    AbstractMetaAttributeVisitor& operator=(const AbstractMetaAttributeVisitor&) = default;
};

} // namespace Tessel::MetaMetadata
