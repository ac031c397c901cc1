// The order in which a partition's sets are written: the Preface's strong-reference
// tree first, then the sets it does not reach.

#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SetReferences.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"

#include <algorithm>
#include <limits>

namespace Tessel::Metadata {

std::uint32_t PartitionMetadata::calculateSerializationOrder(std::vector<MetadataSet*>& order,
                                                             bool appendUnreached,
                                                             bool followWeakReferences) const {
    order.clear();
    order.reserve(sets_.size());
    std::vector<bool> listed(sets_.size(), false);

    // Depth first without recursion: a set's targets are pushed in reverse, so the
    // first target is taken next, as a recursive walk would.
    const auto prefaces = find(Structural::StructuralMetadataKeys::preface());
    std::vector<MetadataSet*> pending;
    std::vector<MetadataSet*> targets;
    if (!prefaces.empty())
        pending.push_back(prefaces.front());
    while (!pending.empty()) {
        MetadataSet* set = pending.back();
        pending.pop_back();
        if (listed[set->creationIndex()])
            continue;
        listed[set->creationIndex()] = true;
        order.push_back(set);
        targets.clear();
        collectReferenceTargets(*set, followWeakReferences, targets);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            if (!listed[(*it)->creationIndex()])
                pending.push_back(*it);
    }

    if (!appendUnreached)
        return 0;
    const std::size_t reached = order.size();
    for (const auto& set : sets_)
        if (!listed[set->creationIndex()])
            order.push_back(set.get());
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(order.size() - reached, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace Tessel::Metadata
