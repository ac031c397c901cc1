/*
 * Converts a partition's metadata sets to XML, as a Xerces DOM document or as UTF-16 text. The DOM
 * forms take the process-wide lock, start Xerces, settle the first set, create a document with
 * only its root element, and then survey the sets and write them below that root. The text forms
 * build no DOM and take no lock here; they pass their arguments to partition2XMLText and collect
 * what it writes. In both, a missing start set means no document rather than an error.
 */
#include "XMLBuilder/Partition2XML.h"

#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "XMLBuilder/DOMOutput.h"
#include "XMLBuilder/DocumentWriter.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLBuilder/TextOutput.h"
#include "XMLUtils/Initializer.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Tessel::XMLBuilder {

std::mutex partitionToXMLMutex;

namespace {

const std::wstring XMLNSPREFIX = L"xmlns:";

// A new document whose element is prefix:MetadataSets in `namespaceURI`, declaring
// the prefix. The caller owns the returned element's document.
xercesc::DOMElement* buildXercesDocument(const XMLCh* prefix, const XMLCh* namespaceURI) {
    static const XMLUtils::UnicodeString core(L"Core");
    static const std::wstring metadataSets = L":MetadataSets";

    // The registry can be asked only after Xerces is initialised, which is why the callers run
    // XMLUtils::Initializer::instance() before they come here.
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(core.utf16());
    const std::wstring widePrefix = XMLUtils::xmlStringToString(prefix);
    const XMLUtils::UnicodeString qualifiedName((widePrefix + metadataSets).c_str());
    // Held by a smart pointer until the root is complete, so that a DOMException from setPrefix or
    // setAttributeNS does not leak the document.
    std::unique_ptr<xercesc::DOMDocument> document(implementation->createDocument(
        namespaceURI, qualifiedName.utf16(), nullptr, xercesc::XMLPlatformUtils::fgMemoryManager));
    xercesc::DOMElement* root = document->getDocumentElement();
    root->setPrefix(prefix);
    const XMLUtils::UnicodeString declaration((XMLNSPREFIX + widePrefix).c_str());
    // With the prefix s377m this adds xmlns:s377m="urn:SMPTE:S377M" to s377m:MetadataSets. The DOM
    // accepts an attribute with the prefix xmlns only in the reserved XMLNS namespace, hence the
    // first argument.
    root->setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, declaration.utf16(), namespaceURI);
    return document.release()->getDocumentElement();
}

// Writes the document's content under `root`, whose document it takes over.
std::unique_ptr<xercesc::DOMNode> getXMLInstance(Metadata::PartitionMetadata* partition,
                                                 const Metadata::MetadataSet* start,
                                                 bool nestedStrongReferences, bool structuralOnly,
                                                 xercesc::DOMElement* root) {
    // Ownership is taken before the first step that can throw: if the survey or the writing fails,
    // the half-built document goes with this pointer.
    std::unique_ptr<xercesc::DOMNode> document(root->getOwnerDocument());
    if (!start)
        return nullptr;
    // The survey walks with the same start set and flags as the writing pass that receives it; the
    // two argument lists must be changed together, or the survey describes another document.
    const DocumentSurvey survey =
        surveyDocument(*partition, *start, nestedStrongReferences, structuralOnly);
    DOMOutput output(*root);
    writeDocumentContent(*partition, *start, nestedStrongReferences, structuralOnly, survey,
                         output);
    return document;
}

// The text form of the document, written without building it.
void serialize(Metadata::PartitionMetadata* partition, const Metadata::MetadataSet* start,
               bool nestedStrongReferences, bool structuralOnly, XMLUtils::EncodingType encoding,
               std::u16string& output) {
    // The text grows in a local string and is swapped in only on success, so `output` keeps its
    // old content both when there is no document and when an exception ends the writing halfway.
    std::u16string text;
    StringSink sink(text);
    if (partition2XMLText(partition, start, nestedStrongReferences, structuralOnly, encoding, false,
                          sink))
        output.swap(text);
}

} // namespace

const XMLUtils::UnicodeString& getNamespaceURI() {
    static const XMLUtils::UnicodeString fileFormatNamespaceURI(L"urn:SMPTE:S377M");
    return fileFormatNamespaceURI;
}

const XMLUtils::UnicodeString& getPrefix() {
    static const XMLUtils::UnicodeString fileFormatPrefix(L"s377m");
    return fileFormatPrefix;
}

std::unique_ptr<xercesc::DOMNode> partition2XML(Metadata::PartitionMetadata* partition,
                                                bool nestedStrongReferences, bool structuralOnly) {
    const std::lock_guard<std::mutex> lock(partitionToXMLMutex);
    XMLUtils::Initializer::instance();
    if (!partition)
        return nullptr;
    // Only the first Preface found becomes the start set; without one, the function returns before
    // a document is allocated.
    const auto prefaces = partition->find(Metadata::Structural::StructuralMetadataKeys::preface());
    if (prefaces.empty())
        return nullptr;
    xercesc::DOMElement* root = buildXercesDocument(getPrefix().utf16(), getNamespaceURI().utf16());
    return getXMLInstance(partition, prefaces.front(), nestedStrongReferences, structuralOnly,
                          root);
}

std::unique_ptr<xercesc::DOMNode> partition2XML(Metadata::PartitionMetadata* partition,
                                                const Metadata::MetadataSet* start,
                                                bool nestedStrongReferences, bool structuralOnly) {
    const std::lock_guard<std::mutex> lock(partitionToXMLMutex);
    XMLUtils::Initializer::instance();
    if (!partition || !start)
        return nullptr;
    xercesc::DOMElement* root = buildXercesDocument(getPrefix().utf16(), getNamespaceURI().utf16());
    return getXMLInstance(partition, start, nestedStrongReferences, structuralOnly, root);
}

void partition2XML(Metadata::PartitionMetadata* partition, bool nestedStrongReferences,
                   bool structuralOnly, XMLUtils::EncodingType encoding, std::u16string& output) {
    // The null start asks partition2XMLText to look for the Preface itself.
    serialize(partition, nullptr, nestedStrongReferences, structuralOnly, encoding, output);
}

void partition2XML(Metadata::PartitionMetadata* partition, const Metadata::MetadataSet* start,
                   bool nestedStrongReferences, bool structuralOnly,
                   XMLUtils::EncodingType encoding, std::u16string& output) {
    // A null start has to stop here: passed on, it would select the Preface and produce a document
    // where this form promises none.
    if (start)
        serialize(partition, start, nestedStrongReferences, structuralOnly, encoding, output);
}

} // namespace Tessel::XMLBuilder
