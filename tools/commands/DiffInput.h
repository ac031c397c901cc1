#pragma once

// One side of `mxfxml diff`: an MXF file or an XML document, told apart by content,
// read into a partition.

#include "Tessel/MXF/PartitionChoice.h"
#include "Tessel/Metadata/PartitionMetadata.h"

#include <memory>
#include <string>

namespace mxfxml {

enum class InputKind { MXF, XML };

struct DiffSide {
    InputKind kind;
    std::unique_ptr<Tessel::Metadata::PartitionMetadata> metadata;
};

// The kind of input that starts with `bytes`: XML when the first character after an
// optional byte order mark and white space is '<' (or the mark is UTF-16's), MXF
// otherwise.
InputKind inputKindOf(const std::uint8_t* bytes, std::size_t size);

// Reads `path` ("-": standard input): the header metadata of the partition
// `choice` names of an MXF file, or the sets of a document, over `dictionary`. Throws
// FileError naming `path` when it cannot be opened or read, and fails as the MXF and
// XML readers do.
DiffSide readDiffSide(const std::string& path, const Tessel::MXF::PartitionChoice& choice,
                      Tessel::Metadata::PartitionDictionary::DictionaryPointer dictionary);

} // namespace mxfxml
