#pragma once

// An extended SMPTE unique material identifier, 64 bytes.

#include "Tessel/Types/IdentifierValue.h"

namespace Tessel::Types {

class UMID64
    : public ValueType<UMID64, IdentifierValue<64, Identifiers::UMID64>, Identifiers::UMID64> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
