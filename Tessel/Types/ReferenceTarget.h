#pragma once

// What a reference value can point at: an object with an InstanceUID (a metadata set of
// the partition model), without this layer depending on that model.

#include "Tessel/Types/UUID.h"

namespace Tessel::Types {

class ReferenceTarget {
public:
    virtual ~ReferenceTarget() = default;

    // The target's current InstanceUID.
    virtual UUID referenceTargetInstanceUID() const = 0;

protected:
    ReferenceTarget() = default;
    ReferenceTarget(const ReferenceTarget&) = default;
    ReferenceTarget& operator=(const ReferenceTarget&) = default;
};

} // namespace Tessel::Types
