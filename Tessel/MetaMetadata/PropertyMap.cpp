/*
 * Looks up properties by name.
 */
#include "Tessel/MetaMetadata/PropertyMap.h"

namespace Tessel::MetaMetadata {

const std::wstring& PropertyMap::property(std::wstring_view name) const {
    // Static, so the reference returned for an absent name stays valid.
    static const std::wstring absent;
    const auto found = properties_.find(name);
    return found == properties_.end() ? absent : found->second;
}

} // namespace Tessel::MetaMetadata
