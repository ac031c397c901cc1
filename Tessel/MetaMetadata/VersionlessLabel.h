#pragma once

// Labels and keys compared without their registry version byte (byte 8), which
// differs between files and registers for the same definition.

#include <array>
#include <cstdint>

namespace Tessel::MetaMetadata {

using LabelBytes = std::array<std::uint8_t, 16>;

// `bytes` with the version byte cleared: equal results mean the same definition.
constexpr LabelBytes versionless(LabelBytes bytes) noexcept {
    bytes[7] = 0;
    return bytes;
}

} // namespace Tessel::MetaMetadata
