#pragma once

// The two-byte tag of a property in a local set; its text form is "xx.xx".

#include "Tessel/Types/IdentifierValue.h"

#include <cstdint>

namespace Tessel::Types {

class LocalTag
    : public ValueType<LocalTag, IdentifierValue<2, Identifiers::LocalTag>, Identifiers::LocalTag> {
public:
    using ValueType::ValueType;
    explicit LocalTag(std::uint16_t value) noexcept
        : ValueType(Bytes{static_cast<std::uint8_t>(value >> 8),
                          static_cast<std::uint8_t>(value & 0xFF)}) {}

    std::uint16_t value() const noexcept {
        return static_cast<std::uint16_t>(bytes()[0] << 8 | bytes()[1]);
    }
    // Tags below 0x8000 are assigned by the standards; the others are dynamic, given by
    // each file's primer.
    bool isStaticLocalTag() const noexcept { return value() < 0x8000; }
};

} // namespace Tessel::Types
