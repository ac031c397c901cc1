#pragma once

// What the dictionary says about one element of a metadata set: a MetaAttribute (the
// set's entry describes it), a MisplacedAttribute (a known element in the wrong kind
// of set) or an UnknownAttribute (a local tag the dictionary does not know).

#include "Tessel/MetaMetadata/AbstractMetaAttributeVisitor.h"
#include "Tessel/Platform.h"

namespace Tessel::MetaMetadata {

class AbstractMetaAttribute : public Platform::MallocAllocated {
public:
    virtual ~AbstractMetaAttribute() = default;

    AbstractMetaAttribute(const AbstractMetaAttribute&) = delete;
    AbstractMetaAttribute& operator=(const AbstractMetaAttribute&) = delete;

    // Calls the visitor's visit overload for this attribute's kind.
    virtual void accept(AbstractMetaAttributeVisitor& visitor) const = 0;

protected:
    AbstractMetaAttribute() = default;
};

} // namespace Tessel::MetaMetadata
