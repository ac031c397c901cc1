#pragma once

// A length (a count of edit units or bytes), a signed 64-bit integer.

#include "Tessel/Types/Int64.h"

namespace Tessel::Types {

class Length : public ValueType<Length, Int64, Identifiers::Length> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
