#pragma once

// The writer's streaming entry points: the document partition2XML builds, written as
// text while the partition is walked, without building it. The text is the one
// XMLUtils::domToBuffer and domToStream give of the built document, byte for byte.

#include "XMLBuilder/Export.h"
#include "XMLBuilder/TextOutput.h"
#include "XMLUtils/EncodingType.h"

#include <ostream>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Hands `sink` the text (UTF-16 code units; the declaration names `encoding`) of the
// document that partition2XML(partition, start, ...) builds, or, for a null `start`,
// of the one partition2XML(partition, ...) builds; with `indent`, line breaks and
// indentation as XMLUtils::SerializationOptions::indent gives them. False, with
// nothing written, when there is no document (null partition, no Preface). Throws
// what partition2XML throws, and Exceptions::InvalidFormat "cannot serialise the XML
// tree: invalid or illegal XML character" for a text XML cannot hold; part of the
// text may have been written then. Takes no lock: conversions may run in parallel on
// partitions that do not change meanwhile.
TESSEL_API bool partition2XMLText(const Metadata::PartitionMetadata* partition,
                                  const Metadata::MetadataSet* start, bool nestedStrongReferences,
                                  bool structuralOnly, XMLUtils::EncodingType encoding, bool indent,
                                  TextSink& sink);

// As partition2XMLText, written onto `output` as the bytes XMLUtils::domToStream gives:
// UTF-8, or a byte-order mark and UTF-16 in the machine's byte order. Also throws
// Exceptions::InvalidFormat "cannot serialise the XML tree: the output stream failed"
// when `output` fails.
TESSEL_API bool partition2XMLStream(const Metadata::PartitionMetadata* partition,
                                    const Metadata::MetadataSet* start, bool nestedStrongReferences,
                                    bool structuralOnly, XMLUtils::EncodingType encoding,
                                    bool indent, std::ostream& output);

} // namespace Tessel::XMLBuilder
