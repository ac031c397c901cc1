#pragma once

// Writes a complete MXF file that holds only header metadata: a closed complete header
// partition pack, the header metadata, a body partition holding an empty system item
// (other tools refuse a file without any essence), a footer partition pack and a
// random index pack, so that other MXF tools open it.

#include <string>

namespace Tessel::DataIO {
class DataSink;
}

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace Tessel::MXF {

// Writes the file to `sink`. The partition packs are version 1.3 with KAG 1; their
// operational pattern and essence container labels are those of the first Preface's
// OperationalPattern and EssenceContainers (zero label and no containers when absent);
// the body partition's BodySID is that of the first EssenceContainerData (else 1).
// The header metadata is built before anything is written. Throws what
// writeHeaderMetadataKLV raises; Exceptions::InvalidFormat "the Preface's
// OperationalPattern holds N bytes, a label has 16" and what decodeLabelBatch raises
// for an EssenceContainers value that is not a batch of labels.
void writeHeaderOnlyFile(DataIO::DataSink& sink, Metadata::PartitionMetadata& partition);

// Writes the file to `path` through a temporary file beside it, renamed into place
// once complete: on failure nothing is left at `path` (an existing file stays as it
// was). Throws std::system_error "cannot write '<path>'" when the system refuses, and
// fails as the form above.
void writeHeaderOnlyFile(const std::string& path, Metadata::PartitionMetadata& partition);

} // namespace Tessel::MXF
