#pragma once

// Which set of one partition corresponds to which set of another, for comparing them:
// through InstanceUIDs paired by a document comparison (a round trip gives every set a
// new one), or, between two unrelated inputs, through the InstanceUIDs they share and
// otherwise through the structure both hang from their Preface.

#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/check/IdentifierMapping.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace mxfxml::check {

using Tessel::Metadata::MetadataSet;
using Tessel::Metadata::PartitionMetadata;

class SetPairing {
public:
    virtual ~SetPairing() = default;
    // The set of the second partition that `first` (a set of the first) corresponds
    // to; null when there is none.
    virtual const MetadataSet* pairOf(const MetadataSet& first) const = 0;
};

// The set of `second` whose InstanceUID `mapping` pairs with the InstanceUID text of a
// set of the first partition; for an InstanceUID the mapping does not pair, the set of
// `second` with that same InstanceUID (a copy read with its InstanceUIDs kept).
class InstanceUIDPairing : public SetPairing {
public:
    InstanceUIDPairing(const IdentifierMapping& mapping, const PartitionMetadata& second)
        : mapping_(mapping), second_(second) {}
    const MetadataSet* pairOf(const MetadataSet& first) const override;

private:
    const IdentifierMapping& mapping_;
    const PartitionMetadata& second_;
};

// Pairs the sets of two partitions of the same kind (set key, version byte ignored):
// first every set with the InstanceUID of a set of the other, then, from the two first
// Prefaces down their strong references, the targets of the same property: a single
// reference's targets, and in arrays and batches of references the entries that
// agree on their PackageUID (packages), TrackID (tracks), ThisGenerationUID
// (Identifications), LinkedTrackID (descriptors) or LinkedPackageUID (essence container
// data), or else on their position among the entries of their kind (components).
// Also names every set by its place in the tree ("Preface/ContentStorage/
// MaterialPackage[Avid sample]/Track[2]/Sequence"). Linear in the number of sets and
// references; no recursion, so any depth of references is fine.
class StructuralPairing : public SetPairing {
public:
    // Both partitions must outlive the pairing. Throws nothing but std::bad_alloc.
    StructuralPairing(const PartitionMetadata& first, const PartitionMetadata& second);
    const MetadataSet* pairOf(const MetadataSet& first) const override;
    // Whether a set of the second partition is paired with one of the first.
    bool isPaired(const MetadataSet& second) const { return secondPaired_.count(&second) != 0; }
    // The set's path from the Preface of its partition, or "Name[InstanceUID]" for a set
    // the Preface's tree does not reach.
    std::string pathOf(const MetadataSet& set) const;
    // The last segment of that path ("Track[2]").
    std::string segmentOf(const MetadataSet& set) const;

private:
    struct Place {
        const MetadataSet* parent;
        std::string segment; // "Track[2]"
    };
    void placeTree(const PartitionMetadata& partition);
    void pairByInstanceUID(const PartitionMetadata& first, const PartitionMetadata& second);
    void pairByStructure(const MetadataSet& first, const MetadataSet& second);
    void pairOrphans(const PartitionMetadata& first, const PartitionMetadata& second);
    bool pair(const MetadataSet& first, const MetadataSet& second);

    std::unordered_map<const MetadataSet*, const MetadataSet*> pairs_;
    std::unordered_map<const MetadataSet*, bool> secondPaired_;
    std::unordered_map<const MetadataSet*, Place> places_;
};

// The strong-reference targets of `set`, per property in element order: a single
// reference gives one entry, an array or batch one per item (null for a dangling one).
struct StrongReferences {
    const Tessel::Metadata::Element* element;
    std::vector<const MetadataSet*> targets;
};
std::vector<StrongReferences> strongReferencesOf(const MetadataSet& set);

} // namespace mxfxml::check
