#pragma once

// A signed 16-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class Int16 : public ValueType<Int16, IntegerValue<std::int16_t>, Identifiers::Int16> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
