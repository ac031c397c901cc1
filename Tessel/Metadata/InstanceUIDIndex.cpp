/*
 * Maps UUIDs to the sets that carry them, in a hash table with linear probing. Look-ups and
 * changes go through probe, which starts at the slot the hash names and walks on until it meets
 * the UUID or an empty slot. insert makes room before it probes, and erase closes the gap it
 * leaves, so every entry stays reachable from its home slot. The index holds bare pointers and
 * owns no set, so a set has to be erased before it is destroyed.
 */
#include "Tessel/Metadata/InstanceUIDIndex.h"

#include "Tessel/Metadata/MetadataSet.h"

#include <cstdint>
#include <random>

namespace Tessel::Metadata {

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    x ^= x >> 31;
    return x;
}

std::uint64_t processKey() {
    // Drawn at the first call and then fixed, because slot positions depend on it: with another
    // key, stored entries would no longer be found.
    static const std::uint64_t key = [] {
        std::random_device source;
        return std::uint64_t{source()} << 32 | source();
    }();
    return key;
}

std::uint64_t half(const Types::UUID::Bytes& bytes, std::size_t offset) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = value << 8 | bytes[offset + i];
    return value;
}

} // namespace

std::size_t InstanceUIDIndex::Hash::operator()(const Types::UUID::Bytes& bytes) const noexcept {
    // Without the key, the second half cannot be chosen to cancel the first.
    return static_cast<std::size_t>(mix(mix(half(bytes, 0) ^ processKey()) ^ half(bytes, 8)));
}

bool InstanceUIDIndex::CreatedBefore::operator()(const MetadataSet* a,
                                                 const MetadataSet* b) const noexcept {
    return a->creationIndex() < b->creationIndex();
}

std::size_t InstanceUIDIndex::probe(const Types::UUID::Bytes& uid) const noexcept {
    // With 16 slots the mask is 15, so position 15 is followed by 0. The table must not be empty,
    // or the mask would wrap to all ones.
    const std::size_t mask = slots_.size() - 1;
    std::size_t position = Hash()(uid) & mask;
    // Ends because insert leaves at least a quarter of the slots empty.
    while (slots_[position].first && slots_[position].uid != uid)
        position = (position + 1) & mask;
    return position;
}

const InstanceUIDIndex::Slot*
InstanceUIDIndex::slotOf(const Types::UUID::Bytes& uid) const noexcept {
    if (slots_.empty())
        return nullptr;
    const Slot& slot = slots_[probe(uid)];
    return slot.first ? &slot : nullptr;
}

void InstanceUIDIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    old.swap(slots_);
    for (Slot& slot : old)
        if (slot.first)
            slots_[probe(slot.uid)] = std::move(slot);
}

void InstanceUIDIndex::insert(const Types::UUID& uid, MetadataSet& set) {
    // At most three quarters full, so that probes stay short.
    if (4 * (used_ + 1) > 3 * slots_.size())
        grow();
    // Taken only after grow, which replaces the slots. With 16 slots a twelfth UUID still fits (48
    // > 48 is false); a thirteenth doubles the table.
    Slot& slot = slots_[probe(uid.bytes())];
    if (!slot.first) {
        slot.uid = uid.bytes();
        slot.first = &set;
        ++used_;
        return;
    }
    MetadataSet* later = &set;
    // The earliest set stays in first whatever the order of insertion; the one it displaces goes
    // to the others.
    if (CreatedBefore()(later, slot.first))
        std::swap(later, slot.first);
    if (!slot.others)
        slot.others = std::make_unique<std::set<MetadataSet*, CreatedBefore>>();
    slot.others->insert(later);
}

void InstanceUIDIndex::erase(const Types::UUID& uid, const MetadataSet& set) {
    if (slots_.empty())
        return;
    std::size_t hole = probe(uid.bytes());
    Slot* slot = &slots_[hole];
    if (!slot->first)
        return;
    if (slot->first != &set) {
        if (!slot->others)
            return;
        const auto other = slot->others->find(&set);
        if (other != slot->others->end())
            slot->others->erase(other);
        return;
    }
    // The slot stays occupied, so used_ does not change and no probe run is broken.
    if (slot->others && !slot->others->empty()) {
        slot->first = *slot->others->begin();
        slot->others->erase(slot->others->begin());
        return;
    }
    // Backward-shift deletion: later slots of the probe run move up, so that no probe
    // stops short at the emptied slot and no tombstones pile up.
    const std::size_t mask = slots_.size() - 1;
    slots_[hole] = Slot();
    for (std::size_t next = (hole + 1) & mask; slots_[next].first; next = (next + 1) & mask) {
        // With 16 slots, hole 14 and next 1, an entry with home 15 stays (2 >= 3 fails), since
        // slot 14 lies before its home; one with home 14 moves (3 >= 3).
        const std::size_t home = Hash()(slots_[next].uid) & mask;
        // The entry may fill the hole when its home lies cyclically outside (hole, next].
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = std::move(slots_[next]);
            slots_[next] = Slot();
            hole = next;
        }
    }
    --used_;
}

std::vector<MetadataSet*> InstanceUIDIndex::find(const Types::UUID& uid) const {
    const Slot* slot = slotOf(uid.bytes());
    if (!slot)
        return {};
    std::vector<MetadataSet*> sets{slot->first};
    if (slot->others)
        sets.insert(sets.end(), slot->others->begin(), slot->others->end());
    return sets;
}

MetadataSet* InstanceUIDIndex::findFirst(const Types::UUID& uid) const {
    const Slot* slot = slotOf(uid.bytes());
    return slot ? slot->first : nullptr;
}

std::size_t InstanceUIDIndex::count(const Types::UUID& uid) const {
    const Slot* slot = slotOf(uid.bytes());
    if (!slot)
        return 0;
    return 1 + (slot->others ? slot->others->size() : 0);
}

} // namespace Tessel::Metadata
