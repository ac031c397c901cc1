#pragma once

// A unsigned 32-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class UInt32 : public ValueType<UInt32, IntegerValue<std::uint32_t>, Identifiers::UInt32> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
