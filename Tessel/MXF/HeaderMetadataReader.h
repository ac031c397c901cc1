#pragma once

// Turns the KLV bytes of a partition's header metadata (primer pack first, then sets
// and fill items) into the sets of a PartitionMetadata.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

class RandomAccessInput;

// What reading a header metadata region met beside its sets.
struct HeaderMetadataReport {
    // Zero bytes where a KLV would start: padding, skipped (no key starts with 0).
    std::uint64_t zeroPaddingBytes = 0;
    std::uint64_t firstZeroPaddingOffset = 0; // file offset of the first of them
    // Damaged values kept as raw bytes (one that does not decode as its type, such as an
    // array whose header does not match its length, or a string that no text can
    // carry), one line each: "set <name> at offset O, <property> (local tag xxxx): <what
    // is wrong>; its N bytes are kept as they are".
    std::vector<std::wstring> damagedValues;
};

// Reads the `size` bytes of header metadata at `offset` of `input` into `partition`,
// one KLV at a time (memory follows the sets and values the region holds, not its
// size): the primer pack's entries into its PartitionDictionary; then, per KLV, fill
// items and runs of zero bytes skipped (zeros counted in the report); a local set
// (2-byte tags and lengths) of a described key → a MetadataSet, of another key → a
// DarkParsedGroup when its items fill its value exactly; anything else → a
// DarkMetadataSet. Sets keep their keys, BER octet counts and item order; references
// are resolved through the InstanceUID index at the end.
//
// Throws, every message naming the file offset:
// - Exceptions::InvalidFormat "header metadata at offset O does not start with a primer
//   pack", "a second primer pack at offset O", and what decodePrimerPack and
//   PartitionDictionary::addEntry raise for a broken primer;
// - Exceptions::InvalidLength "local set item at offset O: ..." for an item of a
//   described set whose header or value runs past its set, what decodeKLVHeader
//   raises for a KLV that runs past the region, and what `input` raises for a region
//   that runs past its end;
// - "local set item at offset O: ..." in front of what MetadataSet::addParsedItem raises
//   (a repeated item), same exception type.
// A value of a fixed-size type with another size is no error: it is kept as raw bytes.
// Neither is a damaged value: it is kept as raw bytes too, and listed in the report.
// The partition may hold part of the sets when it throws; callers discard it.
HeaderMetadataReport readHeaderMetadata(const RandomAccessInput& input, std::uint64_t offset,
                                        std::uint64_t size, Metadata::PartitionMetadata& partition);

// The same for the `size` bytes at `bytes`, which sit at file offset `fileOffset`.
HeaderMetadataReport readHeaderMetadata(const std::uint8_t* bytes, std::size_t size,
                                        std::uint64_t fileOffset,
                                        Metadata::PartitionMetadata& partition);

} // namespace Tessel::MXF
