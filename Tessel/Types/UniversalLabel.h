#pragma once

// A SMPTE universal label, 16 bytes.

#include "Tessel/Types/IdentifierValue.h"

namespace Tessel::Types {

class UniversalLabel
    : public ValueType<UniversalLabel, IdentifierValue<16, Identifiers::UniversalLabel>,
                       Identifiers::UniversalLabel> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
