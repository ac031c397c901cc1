#pragma once

// Comparison of the header metadata bytes of a partition with those of its copy read
// back from XML, as another MXF reader would see them: the KLV that each writes is
// parsed on its own (primer pack, local sets, items), every local tag looked up in the
// primer that comes with it, sets paired by InstanceUID and items by label.

#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/check/Findings.h"
#include "tools/check/IdentifierMapping.h"
#include "tools/check/PartitionComparison.h"

namespace mxfxml::check {

// Writes the header metadata of `original` and of `copy` as KLV (MXF's primer pack,
// sets, dark sets) and compares the two: an item of the copy whose local tag its primer
// does not map (when the original's primer maps it), a set or an item (matched by the
// label its primer gives it) of one that the other lacks, and an item whose bytes
// differ (references compared through `mapping`, InstanceUID texts as the document
// writes them) are differences in `findings`, except what the XML form is documented to
// lose (the partition comparison counts those). Bytes that cannot be written or parsed
// as KLV are a difference too.
void compareHeaderMetadataKLV(Tessel::Metadata::PartitionMetadata& original,
                              Tessel::Metadata::PartitionMetadata& copy,
                              const IdentifierMapping& mapping, ReferenceForm form,
                              Findings& findings);

} // namespace mxfxml::check
