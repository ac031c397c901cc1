#pragma once

// Writes the header metadata of a partition as KLV bytes: the primer pack, the sets
// in serialisation order, then the dark sets.

#include <cstdint>
#include <vector>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

// Writes the header metadata of `partition` to `sink`: a primer pack holding every
// entry of its PartitionDictionary (every local tag the sets use included, since the
// sets are serialised first and register the tags they need), then every set in the
// order of calculateSerializationOrder(list, true, false), each with its own BER octet
// count (the smallest count that can code its length when its own cannot), then the
// dark sets in their order. The sets are serialised in memory first, so a failure of
// theirs leaves `sink` untouched. Returns the byte count written. Throws what
// MetadataSet::serialize raises (Exceptions::InvalidLength for a value too long for
// a local set item, for example) and what the sink raises.
std::uint64_t writeHeaderMetadataKLV(DataIO::DataSink& sink,
                                     Metadata::PartitionMetadata& partition);

// The bytes writeHeaderMetadataKLV writes; fails as it does.
std::vector<std::uint8_t> headerMetadataKLV(Metadata::PartitionMetadata& partition);

} // namespace Tessel::MXF
