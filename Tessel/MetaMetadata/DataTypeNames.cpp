/*
 * Maps type names back to identifiers by inverting typeName once into a sorted table, which later
 * look-ups search by bisection.
 */
#include "Tessel/MetaMetadata/DataTypeNames.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Tessel::MetaMetadata {

namespace {

// Every identifier number is below this bound.
constexpr std::uint32_t identifierBound = 64;

using NamedType = std::pair<std::wstring_view, Types::Identifiers::Identifier>;

// (name, identifier) of every type, sorted by name.
std::vector<NamedType> namedTypes() {
    std::vector<NamedType> types;
    for (std::uint32_t number = 0; number < identifierBound; ++number) {
        const auto identifier = static_cast<Types::Identifiers::Identifier>(number);
        // A number that gets the same name as the out-of-range number 64 is taken to have no type
        // and is left out.
        if (Types::Identifiers::typeName(identifier) !=
            Types::Identifiers::typeName(identifierBound))
            types.emplace_back(Types::Identifiers::typeName(identifier), identifier);
    }
    // Pairs sort by name, then identifier, so of two equal names the lower identifier is found.
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace

std::optional<Types::Identifiers::Identifier> dataTypeFromName(std::wstring_view name) {
    static const std::vector<NamedType> types = namedTypes();
    const auto found = std::lower_bound(
        types.begin(), types.end(), name,
        [](const NamedType& entry, std::wstring_view wanted) { return entry.first < wanted; });
    // lower_bound gives the first name not less than the wanted one, which may be a different
    // name.
    if (found == types.end() || found->first != name)
        return std::nullopt;
    return found->second;
}

} // namespace Tessel::MetaMetadata
