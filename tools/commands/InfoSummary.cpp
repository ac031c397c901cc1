/*
 * Condenses a partition's header metadata into the counts that the info command prints. One pass
 * over the parsed sets and one over the dark sets feed a shared map from name to count, which is
 * finally copied into a list and sorted.
 */
#include "tools/commands/InfoSummary.h"

#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Utils.h"

#include <algorithm>
#include <map>

namespace mxfxml {

namespace {

using namespace Tessel;

std::string nameOf(const Metadata::MetadataSet& set) {
    if (const auto* entry = set.metaMetadataSet())
        return Utils::wstringToString(entry->property(MetaMetadata::PropertyNames::XMLTagName));
    return Utils::wstringToString(set.key().toString());
}

} // namespace

HeaderMetadataSummary summarize(const Metadata::PartitionMetadata& partition) {
    HeaderMetadataSummary summary;
    std::map<std::string, std::size_t> counts;
    for (const auto* set : partition) {
        ++counts[nameOf(*set)];
        if (set->metaMetadataSet() == nullptr) {
            ++summary.darkParsedGroups;
            // Without a dictionary entry, its elements cannot be classed as misplaced or unknown.
            continue;
        }
        for (auto element = set->invalidBegin(); element != set->invalidEnd(); ++element) {
            if ((*element)->metaElement() != nullptr)
                ++summary.misplacedElements;
            else
                ++summary.unknownElements;
        }
    }
    for (auto dark = partition.darkBegin(); dark != partition.darkEnd(); ++dark)
        ++counts[Utils::wstringToString((*dark)->key().toString())];
    summary.darkSets = partition.darkSize();
    summary.setsTotal = partition.size() + partition.darkSize();

    summary.setsByName.assign(counts.begin(), counts.end());
    // The map delivers names in ascending order and the stable sort keeps that order among equal
    // counts: A 1, B 3, C 1 becomes B 3, A 1, C 1.
    std::stable_sort(summary.setsByName.begin(), summary.setsByName.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return summary;
}

} // namespace mxfxml
