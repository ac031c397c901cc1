#pragma once

// Comparison of two partitions set by set and element by element, the one engine behind
// `mxfxml check` (a partition against the partition read back from its XML document)
// and `mxfxml diff` (any two inputs).

#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/check/Findings.h"
#include "tools/check/IdentifierMapping.h"
#include "tools/check/SetPairing.h"

#include <functional>
#include <string>

namespace mxfxml::check {

// The form of the document a side was read from; the nested form loses references
// to sets written before.
enum class ReferenceForm { Nested, Flat };

struct ComparisonOptions {
    ReferenceForm form = ReferenceForm::Flat;
    // Whether what the XML form is documented to lose counts as a loss rather than a
    // difference (true when the second side was read from a document).
    bool excuseLosses = true;
    // How a set of either side is named in the findings; by default "set <name>
    // <InstanceUID>".
    std::function<std::string(const MetadataSet&)> nameOf;
    // How the target of a reference is named in a value; by default as nameOf.
    std::function<std::string(const MetadataSet&)> targetNameOf;
};

// Compares every described set of `original` with the set of `copy` that `pairing`
// gives it: the key, and each element, matched by label (unknown elements by local
// tag): simple values and collections byte for byte, references by their targets,
// paired. Sets of either side without a counterpart are differences (Removed, Added).
// The dark sets and dark parsed sets of both (the document keeps a dark parsed set as
// a dark set) are compared as collections of key and value bytes. With excuseLosses,
// what the document form is documented to lose is counted as a loss in `findings`.
// Every difference names the set and the element, with both values in words. Throws
// what MetadataSet::serialize raises for a set it cannot serialise.
void compareSets(const PartitionMetadata& original, const PartitionMetadata& copy,
                 const SetPairing& pairing, const ComparisonOptions& options, Findings& findings);

// compareSets for a partition and its copy read back from a document in `form`, sets
// paired by the InstanceUID texts `mapping` pairs (as the document writes them), a set
// whose InstanceUID it does not pair with the set of the same InstanceUID.
void comparePartitions(const PartitionMetadata& original, const PartitionMetadata& copy,
                       const IdentifierMapping& mapping, ReferenceForm form, Findings& findings);

} // namespace mxfxml::check
