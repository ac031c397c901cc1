#pragma once

// Walks over the references that the elements of one set hold.

#include <cstddef>
#include <vector>

namespace Tessel::Metadata {

class MetadataSet;

// Appends to `targets` the set each strong reference of `set` leads to (and each weak
// one with `followWeakReferences`), in element order: described elements, then
// invalid ones. A resolved reference leads to its set; an unverified one to the
// first set with its UUID, or nowhere.
void collectReferenceTargets(const MetadataSet& set, bool followWeakReferences,
                             std::vector<MetadataSet*>& targets);

// Resolves the unverified references of `set` through the partition's InstanceUID
// index; returns how many stay unverified.
std::size_t resolveReferencesOf(MetadataSet& set);

} // namespace Tessel::Metadata
