#pragma once

// Reading the header metadata of one partition of an MXF file into a new
// PartitionMetadata: the entry points of the MXF reader.

#include "Tessel/MXF/HeaderMetadataReader.h"
#include "Tessel/MXF/PartitionChoice.h"
#include "Tessel/MXF/PartitionPack.h"
#include "Tessel/MXF/StandardDictionary.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tessel::MXF {

class MXFFile;

struct ReadPartition {
    PartitionPack partitionPack; // of the partition read
    std::unique_ptr<Metadata::PartitionMetadata> metadata;
    HeaderMetadataReport report; // what reading met beside the sets
};

using DictionaryPointer = Metadata::PartitionDictionary::DictionaryPointer;

// Reads the header metadata of the partition `choice` names, over `dictionary` (by
// default the standard one). Fails as MXFFile::choosePartition,
// MXFFile::locateHeaderMetadata and readHeaderMetadata (HeaderMetadataReader.h) do:
// Exceptions::InvalidFormat or InvalidLength naming the file offset.
ReadPartition readPartitionMetadata(const MXFFile& file,
                                    const PartitionChoice& choice = PartitionChoice::header(),
                                    DictionaryPointer dictionary = standardDictionary());

// Reads the header metadata of the partition whose pack is `pack` (one of `file`'s)
// into a new partition over `dictionary`, one KLV at a time; puts what reading met into
// `*report` when given. Fails as readPartitionMetadata does.
std::unique_ptr<Metadata::PartitionMetadata>
readHeaderMetadataOfPartition(const MXFFile& file, const PartitionPack& pack,
                              DictionaryPointer dictionary = standardDictionary(),
                              HeaderMetadataReport* report = nullptr);

// The same as readPartitionMetadata for the file at `path`; also throws std::system_error when it
// cannot be opened or read.
ReadPartition
readPartitionMetadataFromFile(const std::string& path,
                              const PartitionChoice& choice = PartitionChoice::header(),
                              DictionaryPointer dictionary = standardDictionary());

// The same for the `size` bytes of a whole MXF file at `bytes`.
ReadPartition
readPartitionMetadataFromBuffer(const std::uint8_t* bytes, std::size_t size,
                                const PartitionChoice& choice = PartitionChoice::header(),
                                DictionaryPointer dictionary = standardDictionary());

} // namespace Tessel::MXF
