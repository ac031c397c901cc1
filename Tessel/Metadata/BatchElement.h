#pragma once

// An element holding a Types::Batch of simple values: an unordered set of items.

#include "Tessel/Metadata/CollectionElement.h"

namespace Tessel::Metadata {

class BatchElement : public CollectionElement {
public:
    explicit BatchElement(ElementDescription description);

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
};

} // namespace Tessel::Metadata
