#pragma once

// A reference that owns its target: the target set belongs to the referring set's tree.

#include "Tessel/Types/Reference.h"

namespace Tessel::Types {

class StrongReference : public ValueType<StrongReference, Reference, Identifiers::StrongReference> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
