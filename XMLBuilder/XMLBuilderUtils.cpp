/*
 * Supplies the naming, prefix and grouping steps that conversions between metadata and XML share,
 * and writes sets that go out as raw bytes. Names come from properties of a set's dictionary
 * entry, with a fixed dark name as fallback. Prefixes are looked up in a map the caller passes
 * through the calls, so a binding made for one element holds for later ones. Both dark set writers
 * open their element through one helper, add the value as hexadecimal text and close it. The
 * floating group is cached on its parent element, which ties the cache to the DOM's lifetime.
 */
#include "XMLBuilder/XMLBuilderUtils.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"
#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/DarkMetadataSet.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/UUID.h"
#include "XMLBuilder/ToXMLBaseTypeVisitor.h"

#include <xercesc/util/XMLString.hpp>

#include <memory>

namespace Tessel::XMLBuilder {
namespace {

// Key under which the root keeps the floating group it holds, so that flat documents
// with many children do not scan them again on every dark or broken link set.
const XMLUtils::UnicodeString& floatingGroupKey() {
    // Storing, looking up and forgetting the group must all use this one key. As a function-local
    // static it is built on first use, so it does not depend on the initialisation order of other
    // files.
    static const XMLUtils::UnicodeString key(L"Tessel::XMLBuilder::FloatingDarkMetadata");
    return key;
}

std::wstring toWstring(const XMLCh* text) {
    std::wstring result;
    // The DOM gives a null value for nodes that have none, such as elements; that becomes an empty
    // text here.
    if (text)
        XMLUtils::utf16ToWstring(text, result);
    return result;
}

// The first child of `parent`, text nodes skipped, whose qualified name is `name`.
xercesc::DOMElement* findGroupingChild(const xercesc::DOMElement* parent,
                                       const XMLUtils::UnicodeString& name) {
    for (xercesc::DOMNode* child = parent->getFirstChild(); child;
         child = child->getNextSibling()) {
        // A text node's name is "#text" and could never match, so this only saves the string
        // comparison.
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE)
            continue;
        // The type test is what makes the cast below valid, since other kinds of node have names
        // too.
        if (xercesc::XMLString::equals(child->getNodeName(), name.utf16()) &&
            child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return static_cast<xercesc::DOMElement*>(child);
    }
    return nullptr;
}

xercesc::DOMElement* createGroupingElement(xercesc::DOMDocument* document,
                                           const std::wstring& qualifiedName) {
    return createElementNS(document, GROUPSNAMESPACEURI.c_str(), qualifiedName.c_str());
}

// Opens a "groups:DarkMetadata" element carrying the key and BER octet count of a
// dark set.
void startDarkSetElement(XMLOutput& output, const KLV::Key& key, unsigned int berOctetCount,
                         PrefixMap& prefixes) {
    static const std::wstring keyAttribute = L"groups:Key";
    static const std::wstring berOctetCountAttribute = L"groups:BEROctetCount";

    // Binding comes before the lookup: with an empty map the lookup would otherwise return an
    // empty URI.
    bindPrefixIfUnbound(GROUPSPREFIX, GROUPSNAMESPACEURI, prefixes);
    const std::u16string namespaceURI =
        domString(getNamespaceFromPrefix(GROUPSPREFIX, prefixes).c_str());
    // A null set yields the name "groups:DarkMetadata", so the dark name is built in one place.
    // The temporary strings live until the call returns, which keeps the passed pointers valid.
    output.startElement(namespaceURI.c_str(),
                        domString(getMetadataSetNodeName(nullptr).c_str()).c_str());
    output.attribute(namespaceURI.c_str(), domString(keyAttribute.c_str()).c_str(),
                     domString(key.toString(Types::DottedHexadecimal).c_str()).c_str());
    output.attribute(namespaceURI.c_str(), domString(berOctetCountAttribute.c_str()).c_str(),
                     domString(std::to_wstring(berOctetCount).c_str()).c_str());
}

} // namespace

std::wstring getLocalName(const std::wstring& qualifiedName) {
    // For "groups:Key" the colon is at 6 and the result is "Key"; "a:b:c" gives "b:c", as only the
    // first colon splits.
    const std::size_t colon = qualifiedName.find(L':');
    if (colon == std::wstring::npos)
        return qualifiedName;
    return qualifiedName.substr(colon + 1);
}

std::wstring getPrefix(const std::wstring& qualifiedName) {
    const std::size_t colon = qualifiedName.find(L':');
    if (colon == std::wstring::npos)
        return qualifiedName;
    return qualifiedName.substr(0, colon);
}

std::wstring getMetadataSetName(const Metadata::MetadataSet* set) {
    if (!set || !set->metaMetadataSet())
        return DARKMETADATA;
    return set->metaMetadataSet()->property(XMLTAGNAME);
}

std::wstring getMetadataSetNodeName(const Metadata::MetadataSet* set) {
    std::wstring prefix;
    // The same test as in getMetadataSetName, so that prefix and local name fall back together and
    // never mix a dictionary prefix with the dark name.
    if (!set || !set->metaMetadataSet())
        prefix = GROUPSPREFIX;
    else
        prefix = set->metaMetadataSet()->property(XMLDEFAULTPREFIX);
    return prefix + L":" + getMetadataSetName(set);
}

std::wstring getPrefixNamespaceURI(xercesc::DOMDocument* document, const std::wstring& prefix) {
    const std::wstring declaration = L"xmlns:" + prefix;
    // The DOM returns an empty string for an absent attribute, hence the empty result for an
    // undeclared prefix. The document must already have its document element.
    return toWstring(document->getDocumentElement()->getAttribute(
        XMLUtils::UnicodeString(declaration.c_str()).utf16()));
}

std::wstring getNamespaceFromPrefix(const std::wstring& prefix, const PrefixMap& prefixes) {
    // The map is keyed by URI, so finding a prefix takes a linear scan.
    for (const auto& [namespaceURI, boundPrefix] : prefixes) {
        if (boundPrefix == prefix)
            return namespaceURI;
    }
    return std::wstring();
}

void bindPrefixIfUnbound(const std::wstring& prefix, const std::wstring& namespaceURI,
                         PrefixMap& prefixes) {
    // A URI that has an entry keeps it whatever the scan finds, so the scan over the
    // map is only needed for a URI without one.
    if (prefixes.count(namespaceURI) != 0)
        return;
    // A prefix that already stands for another URI is not bound a second time; the new URI then
    // stays out of the map.
    if (getNamespaceFromPrefix(prefix, prefixes).empty())
        prefixes.try_emplace(namespaceURI, prefix);
}

std::wstring retrieveNodeValue(const xercesc::DOMNode* node) {
    if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE)
        return toWstring(node->getNodeValue());
    // Text split over several child nodes is not joined. If the first child is an element, its
    // null value gives an empty result.
    const xercesc::DOMNode* firstChild = node->getFirstChild();
    if (!firstChild)
        return std::wstring();
    return toWstring(firstChild->getNodeValue());
}

xercesc::DOMElement* retrieveFloatingDarkMetadataNode(xercesc::DOMDocument* document,
                                                      xercesc::DOMElement* parent) {
    static const XMLUtils::UnicodeString groupName(FLOATINGDARKMETADATA.c_str());
    // User data is an untyped pointer, stored below as a DOMElement. It is followed before
    // anything can be checked, so the parent must be made to forget the group before that group is
    // released.
    auto* known =
        static_cast<xercesc::DOMElement*>(parent->getUserData(floatingGroupKey().utf16()));
    // A group that was detached or moved to another parent fails this test, and the children are
    // scanned again.
    if (known && known->getParentNode() == parent &&
        xercesc::XMLString::equals(known->getNodeName(), groupName.utf16()))
        return known;
    xercesc::DOMElement* group = findGroupingChild(parent, groupName);
    if (!group) {
        group = createGroupingElement(document, FLOATINGDARKMETADATA);
        parent->appendChild(group);
    }
    // A group found by the scan is remembered as well as a new one. With no handler given, the DOM
    // calls nothing back when the parent is cloned or deleted.
    parent->setUserData(floatingGroupKey().utf16(), group, nullptr);
    return group;
}

void forgetFloatingDarkMetadataNode(xercesc::DOMElement* parent) {
    // Setting null data removes the entry, so the next retrieval scans the children.
    parent->setUserData(floatingGroupKey().utf16(), nullptr, nullptr);
}

xercesc::DOMElement* retrieveExtensionsNode(xercesc::DOMDocument* document,
                                            xercesc::DOMElement* parent) {
    static const XMLUtils::UnicodeString groupName(EXTENSIONELEMENTS.c_str());
    if (xercesc::DOMElement* group = findGroupingChild(parent, groupName))
        return group;
    // Unlike the floating group, this one is neither appended nor remembered: the caller attaches
    // it, and a second call before that creates another element.
    return createGroupingElement(document, EXTENSIONELEMENTS);
}

void setNewInstanceUIDIntoSimpleElement(const std::wstring& text, Metadata::Element* element) {
    // Parsing comes first, so malformed text throws before the element is looked at.
    auto uuid = std::make_unique<Types::UUID>(text.c_str(), Types::DottedHexadecimal);
    // The cast gives null both for a null element and for one of another type, so one test covers
    // both.
    auto* simpleElement = dynamic_cast<Metadata::SimpleElement*>(element);
    if (!simpleElement)
        throw Exceptions::Assertion(L"simpleElement != 0", __FILE__, __LINE__);
    simpleElement->set(std::move(uuid), false);
}

void appendDarkMetadataSet(const Metadata::DarkMetadataSet* darkSet, XMLOutput& output,
                           PrefixMap& prefixes) {
    startDarkSetElement(output, darkSet->key(), darkSet->berLength(), prefixes);
    // A dark set without a value still gets its element and both attributes, only with no text.
    if (const auto& value = darkSet->value()) {
        ToXMLBaseTypeVisitor valueWriter(output, prefixes);
        if (output.keepsText())
            valueWriter.printBuffer(value->rawData(), value->serializedSize());
    }
    output.endElement();
}

void appendMetadataSetHasDark(const Metadata::MetadataSet* set,
                              const Metadata::PartitionMetadata* partition, XMLOutput& output,
                              PrefixMap& prefixes) {
    startDarkSetElement(output, set->key(), set->berLength(), prefixes);
    // An output that drops text needs no value bytes, so the whole serialisation is skipped, along
    // with anything it might throw.
    if (output.keepsText()) {
        // Serialising may register local tags; a copy of the primer keeps the partition
        // unchanged (a dark parsed group's items carry their own tags anyway).
        Metadata::PartitionDictionary primer = partition->partitionDictionary();
        DataIO::Memory::MemoryDataSink sink(set->serializedSize(true));
        set->serialize(sink, primer, true);
        // The serialised set starts with key and length field, both already written as attributes.
        // With a BER length of 4, the value starts 4 bytes after the key.
        const std::size_t valueStart = KLV::Key::serializedSize() + set->berLength();
        // Keeps the remaining length computed below from dropping under zero.
        TESSEL_ASSERT(valueStart <= sink.serializedSize());
        printBufferToElement(sink.rawBuffer() + valueStart, sink.serializedSize() - valueStart,
                             output);
    }
    output.endElement();
}

} // namespace Tessel::XMLBuilder
