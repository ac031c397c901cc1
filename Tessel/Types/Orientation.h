#pragma once

// The frame orientation enumeration of ST 377-1, an unsigned 8-bit integer.

#include "Tessel/Types/UInt8.h"

namespace Tessel::Types {

class Orientation : public ValueType<Orientation, UInt8, Identifiers::Orientation> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
