#pragma once

// A reference that names its target without owning it.

#include "Tessel/Types/Reference.h"

namespace Tessel::Types {

class WeakReference : public ValueType<WeakReference, Reference, Identifiers::WeakReference> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
