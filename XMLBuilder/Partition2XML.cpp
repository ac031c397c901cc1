/*
 * Writes a partition's metadata as a DOM document or as encoded text. The sets reachable from a
 * start set come first, then the dark sets, then the sets the serialization order reports as
 * broken links; the namespace declarations go onto the root last, because the earlier phases
 * collect the prefixes. The phases share one prefix map. The text overloads build the document
 * through the node-returning ones, which hold the mutex while they work.
 */
#include "XMLBuilder/Partition2XML.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/Structural/StructuralMetadataKeys.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"
#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/Serialization.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdint>
#include <vector>

namespace Tessel::XMLBuilder {

// Held by the node-returning overloads for the whole build. It is not recursive, so a thread that
// already holds it must not call partition2XML, or it would block on itself.
std::mutex partitionToXMLMutex;

namespace {

using SetSequence = std::vector<Metadata::MetadataSet*>;

const std::wstring XMLNSPREFIX = L"xmlns:";

// A new document whose element is prefix:MetadataSets in `namespaceURI`, declaring
// the prefix. The caller owns the returned element's document.
xercesc::DOMElement* buildXercesDocument(const XMLCh* prefix, const XMLCh* namespaceURI) {
    static const XMLUtils::UnicodeString core(L"Core");
    static const std::wstring metadataSets = L":MetadataSets";

    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(core.utf16());
    const std::wstring widePrefix = XMLUtils::xmlStringToString(prefix);
    const XMLUtils::UnicodeString qualifiedName((widePrefix + metadataSets).c_str());
    // Owned here until the root is complete, so an exception from the calls below does not leave
    // the document behind.
    std::unique_ptr<xercesc::DOMDocument> document(implementation->createDocument(
        namespaceURI, qualifiedName.utf16(), nullptr, xercesc::XMLPlatformUtils::fgMemoryManager));
    xercesc::DOMElement* root = document->getDocumentElement();
    root->setPrefix(prefix);
    const XMLUtils::UnicodeString declaration((XMLNSPREFIX + widePrefix).c_str());
    root->setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, declaration.utf16(), namespaceURI);
    // From here on the bare root pointer is the only handle on the document; the caller has to
    // take ownership through getOwnerDocument.
    document.release();
    return root;
}

void createDarkMetadataSets(xercesc::DOMElement* root, Metadata::PartitionMetadata* partition,
                            PrefixMap& prefixes) {
    // Returns before asking for the floating group, so a partition without dark sets does not
    // request one.
    if (partition->darkBegin() == partition->darkEnd())
        return;
    xercesc::DOMDocument* document = root->getOwnerDocument();
    xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document, root);
    for (auto it = partition->darkBegin(); it != partition->darkEnd(); ++it)
        appendDarkMetadataSet(&**it, document, group, prefixes);
}

// Writes every set of `brokenLinks` that this phase has not written yet, in order, into
// the floating group; what a written set reaches is written with it and skipped later.
void processBrokenLinkMetadataSets(xercesc::DOMElement* root,
                                   Metadata::PartitionMetadata* partition, PrefixMap& prefixes,
                                   bool nestedStrongReferences, bool structuralOnly,
                                   const SetSequence& brokenLinks) {
    // Starts empty for this phase: what the pass from the start set has written is not recorded
    // here, and does not cause a skip.
    MetadataSetsList written;
    xercesc::DOMDocument* document = root->getOwnerDocument();
    for (const Metadata::MetadataSet* set : brokenLinks) {
        // An earlier set in this loop may have reached this one and written it already.
        if (written.count(set) != 0)
            continue;
        xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document, root);
        ToXMLMetadataSetVisitor setWriter(partition, *group, nestedStrongReferences, structuralOnly,
                                          prefixes, written);
        set->accept(setWriter);
    }
}

void createBrokenMetadataSets(xercesc::DOMElement* root, Metadata::PartitionMetadata* partition,
                              PrefixMap& prefixes, bool nestedStrongReferences,
                              bool structuralOnly) {
    SetSequence order;
    // The call fills the order and returns how many of its last entries are broken links. With 10
    // sets and a count of 3, the entries at positions 7 to 9 are copied.
    const std::uint32_t brokenCount = partition->calculateSerializationOrder(order, true, false);
    // Protects the iterator arithmetic below, which would step before the beginning if the count
    // exceeded the size.
    TESSEL_ASSERT(brokenCount <= order.size());
    const SetSequence brokenLinks(order.end() - brokenCount, order.end());
    processBrokenLinkMetadataSets(root, partition, prefixes, nestedStrongReferences, structuralOnly,
                                  brokenLinks);
}

void createPrefixDeclarations(xercesc::DOMElement* root, const PrefixMap& prefixes,
                              const XMLCh* namespaceURI) {
    const std::wstring fileFormatNamespaceURI = XMLUtils::xmlStringToString(namespaceURI);
    for (const auto& [uri, prefix] : prefixes) {
        // The root received this declaration when the document was built.
        if (uri == fileFormatNamespaceURI)
            continue;
        const XMLUtils::UnicodeString declaration((XMLNSPREFIX + prefix).c_str());
        root->setAttributeNS(xercesc::XMLUni::fgXMLNSURIName, declaration.utf16(),
                             XMLUtils::UnicodeString(uri.c_str()).utf16());
    }
}

// Writes the four phases into the document of `root`, which it takes over.
std::unique_ptr<xercesc::DOMNode> getXMLInstance(Metadata::PartitionMetadata* partition,
                                                 const Metadata::MetadataSet* start,
                                                 bool nestedStrongReferences, bool structuralOnly,
                                                 xercesc::DOMElement* root,
                                                 const XMLCh* namespaceURI) {
    // Takes ownership before anything can return or throw, so the document is disposed of on those
    // paths too.
    std::unique_ptr<xercesc::DOMNode> document(root->getOwnerDocument());
    if (!start)
        return nullptr;
    PrefixMap prefixes;
    // Seeds the map with the file format's own namespace, so that its prefix is settled before any
    // writer adds others.
    prefixes.try_emplace(getNamespaceURI().wchar(), getPrefix().wchar());
    MetadataSetsList written;

    ToXMLMetadataSetVisitor setWriter(partition, *root, nestedStrongReferences, structuralOnly,
                                      prefixes, written);
    start->accept(setWriter);
    createDarkMetadataSets(root, partition, prefixes);
    createBrokenMetadataSets(root, partition, prefixes, nestedStrongReferences, structuralOnly);
    // Both phases above ask for the floating group under this root, so it can be forgotten only
    // after the second of them.
    forgetFloatingDarkMetadataNode(root);
    // Must follow all the writers, since a prefix registered after this point would remain
    // undeclared on the root.
    createPrefixDeclarations(root, prefixes, namespaceURI);
    return document;
}

// The pack is either empty or a single start set, and its expansion selects the overload: without
// it the call starts at the preface, with it at the given set. The mutex is not taken here because
// the called overload locks it; it is free again when the document is turned into text. When no
// document results, the output is left untouched.
template <typename... StartArgument>
void serialize(Metadata::PartitionMetadata* partition, bool nestedStrongReferences,
               bool structuralOnly, XMLUtils::EncodingType encoding, std::u16string& output,
               StartArgument... start) {
    const std::unique_ptr<xercesc::DOMNode> document =
        partition2XML(partition, start..., nestedStrongReferences, structuralOnly);
    if (document)
        XMLUtils::domToBuffer(*document, output, encoding);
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
    // The first preface found is the start set; further ones do not serve as starting points.
    // Without any, the result is null and no document has been created yet.
    const auto prefaces = partition->find(Metadata::Structural::StructuralMetadataKeys::preface());
    if (prefaces.empty())
        return nullptr;
    xercesc::DOMElement* root = buildXercesDocument(getPrefix().utf16(), getNamespaceURI().utf16());
    return getXMLInstance(partition, prefaces.front(), nestedStrongReferences, structuralOnly, root,
                          getNamespaceURI().utf16());
}

std::unique_ptr<xercesc::DOMNode> partition2XML(Metadata::PartitionMetadata* partition,
                                                const Metadata::MetadataSet* start,
                                                bool nestedStrongReferences, bool structuralOnly) {
    const std::lock_guard<std::mutex> lock(partitionToXMLMutex);
    XMLUtils::Initializer::instance();
    // A null partition or start set gives a null result, not an exception.
    if (!partition || !start)
        return nullptr;
    xercesc::DOMElement* root = buildXercesDocument(getPrefix().utf16(), getNamespaceURI().utf16());
    return getXMLInstance(partition, start, nestedStrongReferences, structuralOnly, root,
                          getNamespaceURI().utf16());
}

void partition2XML(Metadata::PartitionMetadata* partition, bool nestedStrongReferences,
                   bool structuralOnly, XMLUtils::EncodingType encoding, std::u16string& output) {
    serialize(partition, nestedStrongReferences, structuralOnly, encoding, output);
}

void partition2XML(Metadata::PartitionMetadata* partition, const Metadata::MetadataSet* start,
                   bool nestedStrongReferences, bool structuralOnly,
                   XMLUtils::EncodingType encoding, std::u16string& output) {
    serialize(partition, nestedStrongReferences, structuralOnly, encoding, output, start);
}

} // namespace Tessel::XMLBuilder
