#pragma once

// Reading a command's XML document of header metadata into a partition, where "-"
// stands for standard input.

#include <string>

namespace Tessel::Metadata {
class PartitionMetadata;
}

namespace mxfxml {

// Reads the document at `path` ("-": standard input) into `partition`. Fails as
// XML2Partition's readers do (Exceptions::ParseError and the core library's exceptions),
// with FileError naming `path` when standard input cannot be read or holds more than
// the reader's limit of 4 GiB.
void readXMLDocument(const std::string& path, Tessel::Metadata::PartitionMetadata& partition);

} // namespace mxfxml
