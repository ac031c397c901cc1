#include "tools/check/RoundTrip.h"

#include "Tessel/Exceptions.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "XMLUtils/Serialization.h"
#include "tools/check/DocumentComparison.h"
#include "tools/check/IdentifierMapping.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <memory>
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

std::string utf8Text(const xercesc::DOMNode& document) {
    std::u16string text;
    Tessel::XMLUtils::domToBuffer(document, text, Tessel::XMLUtils::EncodingType::UTF8);
    return Tessel::XMLUtils::encodeDocumentText(text, Tessel::XMLUtils::EncodingType::UTF8);
}

// Reads `text` into `copy` as to-mxf reads a document (streaming, strict, InstanceUIDs
// kept); false, with the reason among the differences, when the reader refuses it.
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
    const auto original = write(partition, form);
    const std::string text = utf8Text(*original);
    result.documentBytes = text.size();

    PartitionMetadata copy(partition.partitionDictionary().dictionary());
    if (!readBack(text, copy, result.findings))
        return result;
    result.copySets = copy.size();
    const auto rewritten = write(copy, form);

    IdentifierMapping mapping;
    compareDocuments(asDocument(*original), asDocument(*rewritten), mapping, result.findings);
    comparePartitions(partition, copy, mapping, form, result.findings);
    return result;
}

} // namespace mxfxml::check
