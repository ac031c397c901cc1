#pragma once

// A unsigned 8-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class UInt8 : public ValueType<UInt8, IntegerValue<std::uint8_t>, Identifiers::UInt8> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
