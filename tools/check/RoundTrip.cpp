#include "tools/check/RoundTrip.h"

#include "Tessel/Exceptions.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "tools/check/DocumentComparison.h"
#include "tools/check/IdentifierMapping.h"
#include "tools/check/KLVComparison.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <memory>
#include <sstream>
#include <string>

namespace mxfxml::check {

namespace {

using Tessel::Metadata::PartitionMetadata;

std::unique_ptr<xercesc::DOMNode> write(PartitionMetadata& partition, ReferenceForm form) {
    auto document = Tessel::XMLBuilder::partition2XML(&partition, form == ReferenceForm::Nested,
                                                      /*structuralOnly=*/false);
    if (!document)
        TESSEL_THROW(Tessel::Exceptions::InvalidFormat, L"the partition has no Preface set");
    return document;
}

const xercesc::DOMDocument& asDocument(const xercesc::DOMNode& node) {
    TESSEL_ASSERT(node.getNodeType() == xercesc::DOMNode::DOCUMENT_NODE);
    return static_cast<const xercesc::DOMDocument&>(node);
}

// The UTF-8 text to-xml writes of `partition` in `form`, from the streaming writer.
std::string utf8Text(const PartitionMetadata& partition, ReferenceForm form) {
    std::ostringstream text;
    // Running out of memory growing the text is that, not a failing output.
    text.exceptions(std::ios::badbit);
    if (!Tessel::XMLBuilder::partition2XMLStream(&partition, nullptr, form == ReferenceForm::Nested,
                                                 /*structuralOnly=*/false,
                                                 Tessel::XMLUtils::EncodingType::UTF8,
                                                 /*indent=*/false, text))
        TESSEL_THROW(Tessel::Exceptions::InvalidFormat, L"the partition has no Preface set");
    return text.str();
}

// Reads `text` into `copy` as to-mxf reads a document (streaming, strict, InstanceUIDs
// kept); false, with the reason among the differences, when the reader refuses it.
// Throws std::bad_alloc when memory runs out.
bool readBack(const std::string& text, PartitionMetadata& copy, Findings& findings) {
    Tessel::XML2Partition::ReaderOptions options;
    options.strict = true;
    options.keepInstanceUIDs = true;
    try {
        Tessel::XML2Partition::readPartitionMetadataFromBuffer(
            text.data(), text.size(), L"the written document", copy, options);
        return true;
    } catch (const Tessel::Exceptions::BaseException& error) {
        findings.difference("document", std::string("cannot be read back: ") + error.what());
        return false;
    }
}

} // namespace

RoundTripResult checkRoundTrip(PartitionMetadata& partition, ReferenceForm form) {
    RoundTripResult result;
    const std::string text = utf8Text(partition, form);
    result.documentBytes = text.size();

    PartitionMetadata copy(partition.partitionDictionary().dictionary());
    if (!readBack(text, copy, result.findings))
        return result;
    result.copySets = copy.size();
    const auto original = write(partition, form);
    const auto rewritten = write(copy, form);

    IdentifierMapping mapping;
    compareDocuments(asDocument(*original), asDocument(*rewritten), mapping, result.findings);
    comparePartitions(partition, copy, mapping, form, result.findings);
    compareHeaderMetadataKLV(partition, copy, mapping, form, result.findings);
    return result;
}

} // namespace mxfxml::check
