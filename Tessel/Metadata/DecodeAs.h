#pragma once

// Decoding of a value of KLV bytes into the value class an element kind holds.

#include "Tessel/Exceptions.h"
#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/ValueCodec.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tessel::Metadata {

// Types::decodeValue(type, itemType, bytes, size) as a T (Types::Collection,
// Types::Reference...). Fails as decodeValue does, and with Exceptions::Assertion
// "value != 0" when the decoder gives another class for `type`.
template <typename T>
std::unique_ptr<T> decodeAs(Types::Identifiers::Identifier type,
                            Types::Identifiers::Identifier itemType, const std::uint8_t* bytes,
                            std::size_t size) {
    auto decoded = Types::decodeValue(type, itemType, bytes, size);
    T* value = dynamic_cast<T*>(decoded.get());
    TESSEL_ASSERT(value != 0);
    decoded.release();
    return std::unique_ptr<T>(value);
}

} // namespace Tessel::Metadata
