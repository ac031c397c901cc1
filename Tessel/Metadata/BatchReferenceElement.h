#pragma once

// An element holding an unordered set of strong or weak references (ST 377-1 Batch of
// StrongReference or WeakReference).

#include "Tessel/Metadata/CollectionReferenceElement.h"

namespace Tessel::Metadata {

class BatchReferenceElement : public CollectionReferenceElement {
public:
    explicit BatchReferenceElement(ElementDescription description);

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
};

} // namespace Tessel::Metadata
