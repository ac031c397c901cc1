#pragma once

// The writer's entry points: the header metadata of one partition as a
// namespace-qualified DOM document, or as its serialised text.

#include "XMLBuilder/Export.h"
#include "XMLUtils/EncodingType.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMNode.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Held by every conversion while it builds its document: one document is built at a
// time in the process.
extern TESSEL_API std::mutex partitionToXMLMutex;

// "urn:SMPTE:S377M", the namespace of the document element.
TESSEL_API const XMLUtils::UnicodeString& getNamespaceURI();

// "s377m", the prefix of the document element.
TESSEL_API const XMLUtils::UnicodeString& getPrefix();

// The partition's header metadata as a new document that the caller owns: the first
// Preface set and everything its strong references reach, then the dark sets and the
// sets no strong reference reaches in "groups:FloatingDarkMetadata". With
// `nestedStrongReferences` a strongly referenced set is written inside the referring
// property, otherwise beside the referring set; with `structuralOnly` references to
// sets that are not structural metadata sets are not followed.
// Empty when the partition is null or has no Preface set. Throws
// xercesc::DOMException for a name the DOM refuses (for example from a dictionary
// entry with an empty "XMLTagName") and passes on the core library's exceptions, such
// as Exceptions::Assertion "0" for an empty array whose attribute is not the set's
// own, and Exceptions::InvalidFormat "strong references lead more than 256 sets deep,
// ..." for a chain of strong references longer than that; no document remains
// allocated then.
TESSEL_API std::unique_ptr<xercesc::DOMNode> partition2XML(Metadata::PartitionMetadata* partition,
                                                           bool nestedStrongReferences,
                                                           bool structuralOnly);

// As above, with `start` written first instead of the Preface; empty when the
// partition or `start` is null.
TESSEL_API std::unique_ptr<xercesc::DOMNode> partition2XML(Metadata::PartitionMetadata* partition,
                                                           const Metadata::MetadataSet* start,
                                                           bool nestedStrongReferences,
                                                           bool structuralOnly);

// As the first form, serialised into `output` in `encoding` (the text's declaration
// names it). `output` is left unchanged when there is no document. Throws as the
// first form and as XMLUtils::domToBuffer.
TESSEL_API void partition2XML(Metadata::PartitionMetadata* partition, bool nestedStrongReferences,
                              bool structuralOnly, XMLUtils::EncodingType encoding,
                              std::u16string& output);

// As the second form, serialised as the third one.
TESSEL_API void partition2XML(Metadata::PartitionMetadata* partition,
                              const Metadata::MetadataSet* start, bool nestedStrongReferences,
                              bool structuralOnly, XMLUtils::EncodingType encoding,
                              std::u16string& output);

} // namespace Tessel::XMLBuilder
