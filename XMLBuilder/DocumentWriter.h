#pragma once

// The document's content in the order of writing: the start set and what its strong
// references reach, then the floating group (the primer entries its raw bytes need,
// the dark sets, the sets no strong reference reaches), then the namespace
// declarations.

#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLBuilder/XMLOutput.h"

#include <cstdint>
#include <set>

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// What a dry run of the writer finds before the document is written: the namespace
// declarations of the document element (URI to prefix), and the local tags that the
// raw bytes it writes hold without their labels (the items of undescribed local sets),
// whose primer entries the floating group names first.
struct DocumentSurvey {
    PrefixMap prefixes;
    std::set<std::uint16_t> rawItemTags;
};

// Throws what partition2XML documents.
TESSEL_API DocumentSurvey surveyDocument(const Metadata::PartitionMetadata& partition,
                                         const Metadata::MetadataSet& start,
                                         bool nestedStrongReferences, bool structuralOnly);

// Writes the content into the open document element of `output` and ends by handing it
// the namespace declarations; `survey` is surveyDocument's for the same arguments.
// Throws what partition2XML documents and what the output throws.
TESSEL_API void writeDocumentContent(const Metadata::PartitionMetadata& partition,
                                     const Metadata::MetadataSet& start,
                                     bool nestedStrongReferences, bool structuralOnly,
                                     const DocumentSurvey& survey, XMLOutput& output);

} // namespace Tessel::XMLBuilder
