#pragma once

// A position (an offset in edit units), a signed 64-bit integer.

#include "Tessel/Types/Int64.h"

namespace Tessel::Types {

class Position : public ValueType<Position, Int64, Identifiers::Position> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
