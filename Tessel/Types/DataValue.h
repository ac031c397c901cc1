#pragma once

// A value of bytes whose meaning the model does not interpret.

#include "Tessel/Types/ByteBuffer.h"

namespace Tessel::Types {

class DataValue : public ValueType<DataValue, ByteBuffer, Identifiers::DataValue> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
