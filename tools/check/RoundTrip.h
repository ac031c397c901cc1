#pragma once

// One round trip of `mxfxml check`: a partition written as XML in one reference form,
// read back into a new partition, written again, and both documents and both
// partitions compared.

#include "Tessel/Metadata/PartitionMetadata.h"
#include "tools/check/Findings.h"
#include "tools/check/PartitionComparison.h"

#include <cstddef>

namespace mxfxml::check {

struct RoundTripResult {
    std::size_t documentBytes = 0; // of the first document, in UTF-8
    std::size_t copySets = 0;      // sets of the partition read back
    Findings findings;
};

// Writes `partition` (not changed, but for the primer entries that writing it as KLV
// needs) in `form` as to-xml does (the streaming writer) and reads that UTF-8 text back
// as to-mxf does (the streaming reader, strict, InstanceUIDs kept) into a new partition
// over the same dictionary, the two running at once on two threads through a bounded
// pipe, the text never held whole. Then writes both partitions again at once and
// compares the texts as they come, while it compares the two partitions
// (comparePartitions, sets paired by InstanceUID) on a third thread. Only where the
// texts differ are the documents partition2XML builds of both compared element by
// element (compareDocuments), and the partitions again with the InstanceUIDs that
// pairs. Last, compares the header metadata bytes both write
// (compareHeaderMetadataKLV). A document that cannot be read back is a difference.
// Throws Exceptions::InvalidFormat "the partition has no Preface set", std::bad_alloc
// when memory or a thread cannot be had, and otherwise fails as partition2XMLStream and
// partition2XML do for a partition they cannot write.
RoundTripResult checkRoundTrip(Tessel::Metadata::PartitionMetadata& partition, ReferenceForm form);

} // namespace mxfxml::check
