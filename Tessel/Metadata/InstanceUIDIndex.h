#pragma once

// The partition's index from InstanceUID to sets: a hash table, so a look-up costs
// O(1) on average however many sets there are and however their UUIDs are spread.
// Its hash is keyed per process, so a hostile file cannot choose UUIDs that collide.
// Sets sharing one InstanceUID come out in creation order.

#include "Tessel/Types/UUID.h"

#include <cstddef>
#include <memory>
#include <set>
#include <unordered_map>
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
    // How many sets are indexed under `uid`.
    std::size_t count(const Types::UUID& uid) const;

    // The index's hash of a UUID, keyed per process; for other tables keyed by UUIDs
    // from outside.
    struct Hash {
        std::size_t operator()(const Types::UUID::Bytes& bytes) const noexcept;
    };

private:
    struct CreatedBefore {
        using is_transparent = void; // finds a set given as a constant pointer
        bool operator()(const MetadataSet* a, const MetadataSet* b) const noexcept;
    };
    // The sets under one UUID: the first created and, only when there are more (hardly
    // ever), the others in creation order.
    struct Entry {
        MetadataSet* first;
        std::unique_ptr<std::set<MetadataSet*, CreatedBefore>> others;
    };

    std::unordered_map<Types::UUID::Bytes, Entry, Hash> entries_;
};

} // namespace Tessel::Metadata
