#pragma once

// The signal standard enumeration of ST 377-1, an unsigned 8-bit integer.

#include "Tessel/Types/UInt8.h"

namespace Tessel::Types {

class SignalStandard : public ValueType<SignalStandard, UInt8, Identifiers::SignalStandard> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
