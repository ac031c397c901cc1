#pragma once

// The bytes of a value whose type the dictionary does not know.

#include "Tessel/Types/ByteBuffer.h"

namespace Tessel::Types {

class Unknown : public ValueType<Unknown, ByteBuffer, Identifiers::Unknown> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
