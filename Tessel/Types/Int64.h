#pragma once

// A signed 64-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class Int64 : public ValueType<Int64, IntegerValue<std::int64_t>, Identifiers::Int64> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
