#pragma once

// Reading an XML document of the converter's format (as partition2XML writes it, in
// either reference mode) into a partition: new sets, elements, values, references and
// dark sets. The document's InstanceUIDs are not kept: every set gets a new one, and
// references are carried over to the new ones.

#include "XMLBuilder/Export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XML2Partition {

// The sets created for the top-level set elements and for the known set elements of
// the floating group, in document order. They belong to the partition; sets created
// for nested elements and dark sets are in the partition only.
using MetadataSetList = std::vector<Metadata::MetadataSet*>;

// Every function below fills `partition` (not null; it keeps what it held) and fails
// only by exception:
// - Exceptions::ParseError for whatever the XML parser or a query raises: a file that
//   cannot be read, text that is not well-formed or namespace-well-formed, a bad
//   encoding, a DOCTYPE, a prefix that no declaration binds. The message begins with
//   "DOMException:: " or with the name of the parser's exception class and ": ";
//   "Unknown error in Xerces or XQilla" for any exception outside the core library's
//   family (memory exhausted included).
// - the core library's exceptions, unchanged, for content the readers reject (value
//   texts, identifiers, dark sets, Exceptions::Assertion "px_ != 0" for a partition
//   without dictionary).
// Nothing is rolled back: the sets and dark sets read before a failure stay in the
// partition. The parser and document are released in every case.

// Reads the document in the file `fileName` (not null). Text nodes are kept as the
// file has them.
TESSEL_API MetadataSetList getPartitionMetadataFromFile(const wchar_t* fileName,
                                                        Metadata::PartitionMetadata* partition);

// Reads the document in the `size` bytes at `buffer` (not null), whose encoding the
// parser recognises from the bytes. Empty text nodes are removed before reading.
TESSEL_API MetadataSetList getPartitionMetadataFromBuffer(const std::uint8_t* buffer,
                                                          std::uint32_t size,
                                                          Metadata::PartitionMetadata* partition);

// Reads the document in `text` up to its first null character, as the buffer form
// does. Throws Exceptions::InvalidLength when its UTF-16 form exceeds 4 GiB.
TESSEL_API MetadataSetList getPartitionMetadataFromString(const std::wstring& text,
                                                          Metadata::PartitionMetadata* partition);

} // namespace Tessel::XML2Partition
