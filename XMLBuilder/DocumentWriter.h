#pragma once

// The document's content in the order of writing: the start set and what its strong
// references reach, then the floating group (the local tags its raw bytes need, the
// dark sets, the sets no strong reference reaches), then the namespace declarations.

#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLBuilder/XMLOutput.h"

namespace Tessel::Metadata {
class MetadataSet;
class PartitionMetadata;
} // namespace Tessel::Metadata

namespace Tessel::XMLBuilder {

// Writes into the open document element of `output` and ends by handing it the
// namespace declarations, which it also returns. Throws what partition2XML documents
// and what the output throws.
TESSEL_API PrefixMap writeDocumentContent(const Metadata::PartitionMetadata& partition,
                                          const Metadata::MetadataSet& start,
                                          bool nestedStrongReferences, bool structuralOnly,
                                          XMLOutput& output);

} // namespace Tessel::XMLBuilder
