#pragma once

// InstanceUIDs held as raw bytes: a dark parsed group keeps its InstanceUID item as an
// Unknown value of 16 bytes.

#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/Unknown.h"

#include <algorithm>
#include <optional>

namespace Tessel::Metadata {

// The UUID of `value` when it is an Unknown value of exactly 16 bytes.
inline std::optional<Types::UUID> uuidFromRawBytes(const Types::SimpleDataType& value) {
    const auto* unknown = dynamic_cast<const Types::Unknown*>(&value);
    Types::UUID::Bytes bytes{};
    if (!unknown || unknown->serializedSize() != bytes.size())
        return std::nullopt;
    std::copy(unknown->bytes().begin(), unknown->bytes().end(), bytes.begin());
    return Types::UUID(bytes);
}

} // namespace Tessel::Metadata
