#pragma once

// The partition's index from InstanceUID to sets: a flat hash table with open
// addressing (the 16 bytes and the first set inline in each slot, so a look-up is
// mostly one cache line), so a look-up costs O(1) on average however many sets there
// are and however their UUIDs are spread. Its hash is keyed per process, so a hostile
// file cannot choose UUIDs that collide. Sets sharing one InstanceUID come out in
// creation order.

#include "Tessel/Types/UUID.h"

#include <cstddef>
#include <memory>
#include <set>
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
    // The sets under one UUID: the first created (null in an empty slot) and, only
    // when there are more (hardly ever), the others in creation order.
    struct Slot {
        Types::UUID::Bytes uid;
        MetadataSet* first = nullptr;
        std::unique_ptr<std::set<MetadataSet*, CreatedBefore>> others;
    };

    // The slot holding `uid`, or null.
    const Slot* slotOf(const Types::UUID::Bytes& uid) const noexcept;
    // The slot where a probe for `uid` ends: its own or the empty one it would take.
    std::size_t probe(const Types::UUID::Bytes& uid) const noexcept;
    void grow();

    std::vector<Slot> slots_; // a power of two, or none before the first insert
    std::size_t used_ = 0;
};

} // namespace Tessel::Metadata
