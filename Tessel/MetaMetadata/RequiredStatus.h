#pragma once

// How strongly a set requires one of its elements.

#include <cstdint>

namespace Tessel::MetaMetadata {

enum RequiredStatus : std::uint8_t {
    Required = 0,
    // Present with a distinguished value when the real one is not known.
    BestEffort = 1,
    Optional = 2,
};

} // namespace Tessel::MetaMetadata
