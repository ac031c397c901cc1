#pragma once

// A signed 8-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class Int8 : public ValueType<Int8, IntegerValue<std::int8_t>, Identifiers::Int8> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
