#include "Tessel/Metadata/InstanceUIDIndex.h"

#include "Tessel/Metadata/MetadataSet.h"

namespace Tessel::Metadata {

InstanceUIDIndex::EntryKey InstanceUIDIndex::entryKey(const Types::UUID& uid,
                                                      std::size_t creationIndex) {
    return {uid.bytes(), creationIndex};
}

void InstanceUIDIndex::insert(const Types::UUID& uid, MetadataSet& set) {
    entries_.emplace(entryKey(uid, set.creationIndex()), &set);
}

void InstanceUIDIndex::erase(const Types::UUID& uid, const MetadataSet& set) {
    entries_.erase(entryKey(uid, set.creationIndex()));
}

std::vector<MetadataSet*> InstanceUIDIndex::find(const Types::UUID& uid) const {
    std::vector<MetadataSet*> sets;
    for (auto it = entries_.lower_bound(entryKey(uid, 0));
         it != entries_.end() && it->first.first == uid.bytes(); ++it)
        sets.push_back(it->second);
    return sets;
}

MetadataSet* InstanceUIDIndex::findFirst(const Types::UUID& uid) const {
    const auto it = entries_.lower_bound(entryKey(uid, 0));
    return it != entries_.end() && it->first.first == uid.bytes() ? it->second : nullptr;
}

} // namespace Tessel::Metadata
