/*
 * Gives the base set an empty dictionary entry pointer, and passes key, creation index and octet
 * count on unchanged.
 */
#include "Tessel/Metadata/DarkParsedGroup.h"

namespace Tessel::Metadata {

DarkParsedGroup::DarkParsedGroup(PartitionMetadata& partition, const KLV::Key& key,
                                 std::size_t creationIndex, std::uint8_t berOctetCount)
    : MetadataSet(partition, key, MetaMetadataSetPointer(), creationIndex, berOctetCount) {
}

} // namespace Tessel::Metadata
