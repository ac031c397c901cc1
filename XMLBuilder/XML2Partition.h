#pragma once

// Reading an XML document of the converter's format (as partition2XML writes it, in
// either reference mode) into a partition: new sets, elements, values, references and
// dark sets. The document's InstanceUIDs are not kept: every set gets a new one, and
// references are carried over to the new ones.

#include "XMLBuilder/Export.h"
#include "XMLBuilder/ReaderOptions.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
//   "out of memory while reading the XML document" when memory is exhausted (Xerces-C's
//   OutOfMemoryException or std::bad_alloc), "unknown error while reading the XML
//   document" for any other exception outside the core library's family.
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

// The readers with options. Each but the DOM form reads the document as it is parsed
// (SAX2, no DOM) and keeps the place (line, column) of every element for its
// messages; `name` names the document in them. They fail by exception only:
// - DocumentError, with the place, for what the parser refuses (not well-formed, a
//   DOCTYPE, nesting deeper than 256 levels, more than 1,024 attributes on one
//   element, a bad encoding, a file that cannot be opened);
// - DocumentError, with the place, the set and the property, for what the document
//   says that the read cannot keep: in a strict read every error listed at
//   ReaderOptions::strict, in either read a value text of the wrong form, a dark set
//   without key or length, a structured value missing a part;
// - Exceptions::ParseError for a stream that fails while it is read, and
//   Exceptions::Assertion for a null stream.
// As with the classic forms, the sets read before a failure stay in the partition.

// Reads the file at `path` (UTF-8 name).
TESSEL_API MetadataSetList readPartitionMetadataFromFile(const std::string& path,
                                                         Metadata::PartitionMetadata& partition,
                                                         const ReaderOptions& options);

// Reads `stream` (for example standard input) to its end; it stays open.
TESSEL_API MetadataSetList readPartitionMetadataFromStream(std::FILE* stream,
                                                           const std::wstring& name,
                                                           Metadata::PartitionMetadata& partition,
                                                           const ReaderOptions& options);

// Reads the document element of `document` (a DOM already parsed: no places in the
// messages).
TESSEL_API MetadataSetList readPartitionMetadataFromDocument(const xercesc::DOMDocument& document,
                                                             const std::wstring& name,
                                                             Metadata::PartitionMetadata& partition,
                                                             const ReaderOptions& options);

// Reads the `size` bytes at `bytes`, whose encoding is recognised from the bytes.
TESSEL_API MetadataSetList readPartitionMetadataFromBuffer(const void* bytes, std::size_t size,
                                                           const std::wstring& name,
                                                           Metadata::PartitionMetadata& partition,
                                                           const ReaderOptions& options);

} // namespace Tessel::XML2Partition
