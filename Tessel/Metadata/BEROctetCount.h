#pragma once

// The octet count in which a set's BER length is written: the preferred one when it
// can code the length, else the shortest that can.

#include "Tessel/KLV/BER.h"

#include <cstdint>

namespace Tessel::Metadata {

inline std::uint8_t berOctetCountFor(std::uint8_t preferred, std::uint64_t length) noexcept {
    const std::uint8_t minimal = KLV::minimalBEROctetCount(length);
    if (preferred < minimal || preferred > 9)
        return minimal;
    return preferred;
}

} // namespace Tessel::Metadata
