#pragma once

// An element holding a Types::Array of simple values: an ordered list of items.

#include "Tessel/Metadata/CollectionElement.h"

namespace Tessel::Metadata {

class ArrayElement : public CollectionElement {
public:
    explicit ArrayElement(ElementDescription description);

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
};

} // namespace Tessel::Metadata
