#pragma once

// Generation of fresh identifiers.

#include "Tessel/Types/UUID.h"

namespace Tessel::Factories::UID {

// A new RFC 4122 UUID: version 1 (time-based, made in the process, its time strictly
// increasing from call to call; clock sequence and node drawn at random per process) or
// version 4 (random). Throws Exceptions::InvalidFormat "UUID version N is not supported (1 or 4)"
// for another version.
Types::UUID generateUUID(int version = 1);

} // namespace Tessel::Factories::UID

namespace Tessel::Types {
// The factories are also reachable as Types::Factories.
namespace Factories = Tessel::Factories;
} // namespace Tessel::Types
