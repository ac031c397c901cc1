#pragma once

// An element holding an ordered list of strong or weak references (ST 377-1 Array of
// StrongReference or WeakReference).

#include "Tessel/Metadata/CollectionReferenceElement.h"

namespace Tessel::Metadata {

class ArrayReferenceElement : public CollectionReferenceElement {
public:
    explicit ArrayReferenceElement(ElementDescription description);

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
};

} // namespace Tessel::Metadata
