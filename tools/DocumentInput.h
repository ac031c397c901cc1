#pragma once

// Reading a command's XML document input into a partition, where "-" stands for
// standard input.

#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

// Reads the document at `path` ("-": standard input) into `partition`. Throws
// FileError naming `path` when standard input cannot be read or holds more than the
// reader's 4 GiB, and fails as XML2Partition::getPartitionMetadataFromFile does.
void readDocument(const std::string& path, Tessel::Metadata::PartitionMetadata& partition);

// The same for a document already read into `bytes` (from `path`, named in errors).
void readDocumentBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                       Tessel::Metadata::PartitionMetadata& partition);

} // namespace mxfxml
