#pragma once

// Comparison of a partition with the partition read back from its XML document, set by
// set and element by element.

#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/check/Findings.h"
#include "tools/check/IdentifierMapping.h"

namespace mxfxml::check {

// The form of the document the copy was read from; the nested form loses references
// to sets written before.
enum class ReferenceForm { Nested, Flat };

// Compares every described set of `original` that has an InstanceUID with the set of
// `copy` whose InstanceUID `mapping` pairs with it (InstanceUID texts as the document
// writes them): the key, and each element, matched by label (unknown elements by local
// tag): simple values and collections byte for byte, references by their targets,
// mapped. The dark sets of both, with the dark parsed sets of `original` (which the
// document keeps as dark sets), are compared as collections of key and value bytes.
// What the document form is documented to lose is counted as a loss in `findings`;
// everything else is a difference naming the set and the element. Throws what
// MetadataSet::serialize raises for a set it cannot serialise.
void comparePartitions(const Tessel::Metadata::PartitionMetadata& original,
                       const Tessel::Metadata::PartitionMetadata& copy,
                       const IdentifierMapping& mapping, ReferenceForm form, Findings& findings);

} // namespace mxfxml::check
