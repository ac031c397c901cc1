#pragma once

// A universally unique identifier (RFC 4122), 16 bytes.

#include "Tessel/Types/IdentifierValue.h"

namespace Tessel::Types {

class UUID : public ValueType<UUID, IdentifierValue<16, Identifiers::UUID>, Identifiers::UUID> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
