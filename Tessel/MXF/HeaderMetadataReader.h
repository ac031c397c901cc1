#pragma once

// Turns the KLV bytes of a partition's header metadata (primer pack first, then sets
// and fill items) into the sets of a PartitionMetadata.

#include "Tessel/MXF/ReadWarnings.h"

#include <cstddef>
#include <cstdint>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

// Reads the `size` bytes at `bytes`, which sit at file offset `fileOffset`, into
// `partition`: the primer pack's entries into its PartitionDictionary; then, per KLV,
// fill items skipped; a local set (2-byte tags and lengths) of a described key → a
// MetadataSet, of another key → a DarkParsedGroup when its items fill its value
// exactly; anything else → a DarkMetadataSet. Sets keep their keys, BER octet
// counts and item order; references are resolved through the InstanceUID index at
// the end.
//
// Throws, every message naming the file offset:
// - Exceptions::InvalidFormat "header metadata at offset O does not start with a primer
//   pack", "a second primer pack at offset O", and what decodePrimerPack and
//   PartitionDictionary::addEntry raise for a broken primer;
// - Exceptions::InvalidLength "local set item at offset O: ..." for an item of a
//   described set whose header or value runs past its set, and what readKLVTriplet
//   raises for a KLV that runs past the bytes;
// - "local set item at offset O: ..." in front of what MetadataSet::addParsedItem raises
//   (a repeated item), same exception type.
// A value of a fixed-size type with another size is no error: it is kept as raw bytes.
// Neither is a damaged value (one that does not decode as its type, such as an array
// whose header does not match its length, or a string that no text can carry): it is
// kept as raw bytes too, and `warnings` (when set) hears "set <name> at offset O,
// <property> (local tag xxxx): <what is wrong>; its N bytes are kept as they are".
// The partition may hold part of the sets when it throws; callers discard it.
void readHeaderMetadata(const std::uint8_t* bytes, std::size_t size, std::uint64_t fileOffset,
                        Metadata::PartitionMetadata& partition, const ReadWarnings& warnings = {});

} // namespace Tessel::MXF
