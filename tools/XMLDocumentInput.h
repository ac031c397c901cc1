#pragma once

// Reading a command's XML document of header metadata into a partition, where "-"
// stands for standard input.

#include <string>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

// Reads the document at `path` ("-": standard input) into `partition` as it is parsed:
// strictly unless `lenient`, the document's InstanceUIDs kept unless `renumber`.
// Warnings go to standard error as "mxfxml: FILE:LINE:COLUMN: warning: ..." (FILE is
// "standard input" for "-") as they are found, the first 20 of them, then a count of
// the others; a refusal becomes a FileError naming the place ("FILE:LINE:COLUMN").
// Fails otherwise as XML2Partition's readers do.
void readXMLDocument(const std::string& path, Tessel::Metadata::PartitionMetadata& partition,
                     bool lenient, bool renumber);

} // namespace mxfxml
