#pragma once

// A signed 32-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class Int32 : public ValueType<Int32, IntegerValue<std::int32_t>, Identifiers::Int32> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
