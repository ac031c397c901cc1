#pragma once

// A basic SMPTE unique material identifier, 32 bytes.

#include "Tessel/Types/IdentifierValue.h"

namespace Tessel::Types {

class UMID32
    : public ValueType<UMID32, IdentifierValue<32, Identifiers::UMID32>, Identifiers::UMID32> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
