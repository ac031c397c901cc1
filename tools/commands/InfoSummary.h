#pragma once

// What `mxfxml info` reports about a partition's header metadata: how many sets of
// each kind it holds and how many of its parts the dictionary does not describe.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

struct HeaderMetadataSummary {
    // Every KLV of the header metadata but the primer pack and fill items.
    std::size_t setsTotal = 0;
    // Per set name (the dictionary's name of a described set, the key text of any
    // other), most frequent first, then by name.
    std::vector<std::pair<std::string, std::size_t>> setsByName;
    std::size_t darkParsedGroups = 0;
    std::size_t darkSets = 0;
    // Invalid elements of described sets: known elsewhere in the dictionary
    // (misplaced) or not at all (unknown). The items of dark parsed groups are not
    // counted here.
    std::size_t misplacedElements = 0;
    std::size_t unknownElements = 0;
};

// Counts the sets of `partition`. Throws nothing but std::bad_alloc.
HeaderMetadataSummary summarize(const Tessel::Metadata::PartitionMetadata& partition);

} // namespace mxfxml
