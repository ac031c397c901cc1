#pragma once

// A set read from a file whose key the dictionary does not describe but whose value
// is a local set. Its items are unknown elements (local tag and raw bytes), all in
// the invalid list; the item whose tag the primer maps to the InstanceUID label gives
// it its InstanceUID, so references to it find it like any other set.

#include "Tessel/Metadata/MetadataSet.h"

namespace Tessel::Metadata {

class DarkParsedGroup : public MetadataSet {
private:
    friend class PartitionMetadata;

    DarkParsedGroup(PartitionMetadata& partition, const KLV::Key& key, std::size_t creationIndex,
                    std::uint8_t berOctetCount);
};

} // namespace Tessel::Metadata
