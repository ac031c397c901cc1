#pragma once

// A stream of bytes whose meaning the model does not interpret.

#include "Tessel/Types/ByteBuffer.h"

namespace Tessel::Types {

class DataStream : public ValueType<DataStream, ByteBuffer, Identifiers::DataStream> {
public:
    using ValueType::ValueType;
};

} // namespace Tessel::Types
