#pragma once

// The partition's index from InstanceUID to sets: ordered, so a look-up costs
// O(log N) whatever the UUIDs are (hostile files cannot force collisions), and sets
// sharing one InstanceUID come out in creation order.

#include "Tessel/Types/UUID.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Tessel::Metadata {

class MetadataSet;

class InstanceUIDIndex {
public:
    // Adds `set` under `uid`; `set` must not be indexed already.
    void insert(const Types::UUID& uid, MetadataSet& set);
    // Removes `set` from under `uid` (nothing when it is not there).
    void erase(const Types::UUID& uid, const MetadataSet& set);

    // Every set indexed under `uid`, in creation order.
    std::vector<MetadataSet*> find(const Types::UUID& uid) const;
    // The first set created with `uid`, or null.
    MetadataSet* findFirst(const Types::UUID& uid) const;

private:
    using EntryKey = std::pair<std::array<std::uint8_t, 16>, std::size_t>;

    static EntryKey entryKey(const Types::UUID& uid, std::size_t creationIndex);

    std::map<EntryKey, MetadataSet*> entries_;
};

} // namespace Tessel::Metadata
