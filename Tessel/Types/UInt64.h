#pragma once

// A unsigned 64-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class UInt64 : public ValueType<UInt64, IntegerValue<std::uint64_t>, Identifiers::UInt64> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
