#pragma once

// A unsigned 16-bit integer value.

#include "Tessel/Types/IntegerValue.h"

#include <cstdint>

namespace Tessel::Types {

class UInt16 : public ValueType<UInt16, IntegerValue<std::uint16_t>, Identifiers::UInt16> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
