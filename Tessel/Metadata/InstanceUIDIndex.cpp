/*
 * Files sets under the 16 bytes of their UUID in a keyed hash table. An entry holds its oldest set
 * directly and any further ones in a set ordered by creation index; insert and erase keep up that
 * split, so the look-ups read their answers off without sorting. The table owns no set: a set has
 * to be erased before it is destroyed, as its creation index is read during comparisons.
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

// Drawn once, on first use, and fixed from then on: with a changing key, look-ups would search
// other buckets than the ones the entries were stored in.
std::uint64_t processKey() {
    static const std::uint64_t key = [] {
        std::random_device source;
        return std::uint64_t{source()} << 32 | source();
    }();
    return key;
}

// Takes eight bytes, the first one as the highest: 01 02 03 04 05 06 07 08 gives
// 0x0102030405060708 on every machine.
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

void InstanceUIDIndex::insert(const Types::UUID& uid, MetadataSet& set) {
    const auto [it, added] = entries_.try_emplace(uid.bytes(), Entry{&set, nullptr});
    if (added)
        return;
    Entry& entry = it->second;
    // The older set belongs in front: when first has creation index 7 and the new set 3, the new
    // one becomes first and 7 moves on to others.
    MetadataSet* later = &set;
    if (CreatedBefore()(later, entry.first))
        std::swap(later, entry.first);
    if (!entry.others)
        entry.others = std::make_unique<std::set<MetadataSet*, CreatedBefore>>();
    entry.others->insert(later);
}

void InstanceUIDIndex::erase(const Types::UUID& uid, const MetadataSet& set) {
    const auto it = entries_.find(uid.bytes());
    if (it == entries_.end())
        return;
    Entry& entry = it->second;
    if (entry.first != &set) {
        if (!entry.others)
            return;
        const auto other = entry.others->find(&set);
        if (other != entry.others->end())
            entry.others->erase(other);
        return;
    }
    // The last set takes the whole entry with it, so first is never null and count can start from
    // 1.
    if (!entry.others || entry.others->empty()) {
        entries_.erase(it);
        return;
    }
    entry.first = *entry.others->begin();
    entry.others->erase(entry.others->begin());
}

std::vector<MetadataSet*> InstanceUIDIndex::find(const Types::UUID& uid) const {
    const auto it = entries_.find(uid.bytes());
    if (it == entries_.end())
        return {};
    std::vector<MetadataSet*> sets{it->second.first};
    if (it->second.others)
        sets.insert(sets.end(), it->second.others->begin(), it->second.others->end());
    return sets;
}

MetadataSet* InstanceUIDIndex::findFirst(const Types::UUID& uid) const {
    const auto it = entries_.find(uid.bytes());
    return it == entries_.end() ? nullptr : it->second.first;
}

std::size_t InstanceUIDIndex::count(const Types::UUID& uid) const {
    const auto it = entries_.find(uid.bytes());
    if (it == entries_.end())
        return 0;
    return 1 + (it->second.others ? it->second.others->size() : 0);
}

} // namespace Tessel::Metadata
