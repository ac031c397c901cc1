/*
 * Parses XML text into Xerces DOM trees and feeds XML bodies to the reader, so that tests can
 * state their input as plain strings. An XMLSnippet owns its parser, which in turn owns the
 * document, so references from root() or firstChild() are valid only while the snippet lives. For
 * whole documents, readBody() wraps a body in documentStart and documentEnd and fills the caller's
 * partition, whose sets elementNamed() and instanceUIDText() can then inspect.
 */
#include "ReaderTestSupport.h"

#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Utils.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/Initializer.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>

#include <stdexcept>

namespace Tessel::ReaderTest {

XMLSnippet::XMLSnippet(const std::string& xml) {
    // Xerces has to be initialised before a parser is constructed, so this stays first.
    XMLUtils::Initializer::instance();
    parser_ = std::make_unique<xercesc::XercesDOMParser>();
    parser_->setDoNamespaces(true);
    parser_->setCreateEntityReferenceNodes(false);
    // The source refers to the string's bytes without copying them, which suffices because parsing
    // ends before the constructor returns.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(),
                                      "snippet");
    parser_->parse(source);
    // No error handler is installed, so a syntax error shows in the error count rather than as an
    // exception.
    if (parser_->getErrorCount() != 0 || parser_->getDocument() == nullptr ||
        parser_->getDocument()->getDocumentElement() == nullptr)
        throw std::runtime_error("test snippet is not well-formed: " + xml);
}

XMLSnippet::~XMLSnippet() = default;

xercesc::DOMDocument& XMLSnippet::document() const {
    return *parser_->getDocument();
}

xercesc::DOMElement& XMLSnippet::root() const {
    return *document().getDocumentElement();
}

xercesc::DOMElement& XMLSnippet::firstChild() const {
    xercesc::DOMElement* child = root().getFirstElementChild();
    if (child == nullptr)
        throw std::runtime_error("test snippet has no element inside its root");
    return *child;
}

XMLSnippet valueSnippet(const std::string& content) {
    return XMLSnippet("<r " + valueNamespaces + ">" + content + "</r>");
}

// valueNamespaces is an inline variable defined earlier, in the header, so it is initialised
// before this string is built from it.
const std::string documentStart =
    R"(<s377m:MetadataSets xmlns:s377m="urn:SMPTE:S377M" xmlns:rp210="urn:SMPTE:RP210" )"
    R"(xmlns:s382m="urn:SMPTE:S382M" xmlns:groups="urn:SMPTE:Groups:MXF" )" +
    valueNamespaces + ">";
const std::string documentEnd = "</s377m:MetadataSets>";

std::unique_ptr<Metadata::PartitionMetadata> newPartition() {
    return std::make_unique<Metadata::PartitionMetadata>(MetaMetadata::Dictionary::createDefault());
}

std::vector<Metadata::MetadataSet*> readBody(const std::string& body,
                                             Metadata::PartitionMetadata& partition) {
    const std::string document = documentStart + body + documentEnd;
    return XML2Partition::getPartitionMetadataFromBuffer(
        reinterpret_cast<const std::uint8_t*>(document.data()),
        static_cast<std::uint32_t>(document.size()), &partition);
}

Metadata::Element& elementNamed(const Metadata::MetadataSet& set, const std::wstring& tagName) {
    for (auto it = set.begin(); it != set.end(); ++it)
        if ((*it)->name() == tagName)
            return **it;
    throw std::runtime_error("the set has no element " + Utils::wstringToString(tagName));
}

std::wstring wide(const std::string& text) {
    return Utils::stringToWstring(text);
}

// Digits are taken in pairs without separators: "0a1F" gives 0x0a, 0x1f. A pair that does not
// start a hexadecimal number makes std::stoul throw std::invalid_argument.
std::vector<std::uint8_t> bytesOf(const std::string& hexadecimal) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hexadecimal.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoul(hexadecimal.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::wstring instanceUIDText(const Metadata::MetadataSet& set) {
    return set.instanceUID().toString(Types::DottedHexadecimal);
}

} // namespace Tessel::ReaderTest
