#pragma once

// The type names of the dictionary data ("UUID", "UTF16String", "Array", ...): the
// names Identifiers::typeName gives.

#include "Tessel/Types/Identifiers.h"

#include <optional>
#include <string_view>

namespace Tessel::MetaMetadata {

// The identifier whose Identifiers::typeName is `name`; nothing when no type has it.
std::optional<Types::Identifiers::Identifier> dataTypeFromName(std::wstring_view name);

} // namespace Tessel::MetaMetadata
