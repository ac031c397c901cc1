#include "XMLBuilder/FromXMLMetadataSetVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "XMLBuilder/FromXMLElementVisitor.h"
#include "XMLBuilder/FromXMLMetaAttributeVisitor.h"
#include "XMLBuilder/XMLBuilderUtils.h"
#include "XMLUtils/NodeQuery.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/util/XMLString.hpp>

#include <optional>
#include <string>

namespace Tessel {

namespace {

// Binds a property prefix that is not declared in scope, so that its query can be
// compiled; no document puts metadata elements into this namespace.
constexpr char16_t unboundPrefixNamespaceURI[] = u"http://www.smpte-ra.org/";

// The value of the attribute of `node` whose qualified name is `name`; empty when
// there is none.
std::wstring getAttributeValueFromNode(const wchar_t* name, const xercesc::DOMNode* node) {
    const xercesc::DOMNamedNodeMap* attributes = node->getAttributes();
    if (attributes == nullptr)
        return std::wstring();
    const xercesc::DOMNode* attribute =
        attributes->getNamedItem(XMLUtils::UnicodeString(name).utf16());
    return attribute != nullptr ? XMLBuilder::retrieveNodeValue(attribute) : std::wstring();
}

// The dictionary element written as `namespaceURI`:`localName`; empty when none is.
Templates::SharedPtr<const MetaMetadata::MetaElement>
getMetaElementFromDictionary(const std::wstring& namespaceURI, const std::wstring& localName,
                             const MetaMetadata::Dictionary& dictionary) {
    return dictionary.findMetaElementByName(namespaceURI, localName);
}

// Whether an element child of `element` has the local name of the extension group, in
// whatever namespace.
bool hasChildNamedExtensionElements(const xercesc::DOMNode& element) {
    for (const xercesc::DOMNode* child = element.getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
            xercesc::XMLString::equals(child->getLocalName(), u"ExtensionElements"))
            return true;
    return false;
}

const MetaMetadata::MetaElement* metaElementOf(const Metadata::Element& element) {
    FromXMLMetaAttributeVisitor visitor;
    element.metaAttribute()->accept(visitor);
    return visitor.getMetaElement();
}

} // namespace

FromXMLMetadataSetVisitor::FromXMLMetadataSetVisitor(xercesc::DOMNode* domElement,
                                                     XMLBuilder::XMLTagMap& tagMap,
                                                     Metadata::PartitionMetadata* partition,
                                                     XMLBuilder::InstanceUIDRegistry& uidMap)
    : domElement_(domElement), tagMap_(tagMap), partition_(partition), uidMap_(uidMap) {
    TESSEL_ASSERT(domElement_ != 0);
}

FromXMLMetadataSetVisitor::~FromXMLMetadataSetVisitor() = default;

void FromXMLMetadataSetVisitor::visit(Metadata::MetadataSet& set) {
    using MetaMetadata::PropertyNames::XMLDefaultPrefix;
    using MetaMetadata::PropertyNames::XMLTagName;

    for (auto it = set.begin(); it != set.end(); ++it) {
        Metadata::Element* element = *it;
        const MetaMetadata::MetaElement* metaElement = metaElementOf(*element);
        if (metaElement == nullptr)
            continue;
        const std::wstring& tag = metaElement->property(XMLTagName);
        const std::wstring& prefix = metaElement->property(XMLDefaultPrefix);

        if (tag == L"InstanceUID" || tag == L"GenerationUID") {
            const xercesc::DOMNamedNodeMap* attributes = domElement_->getAttributes();
            xercesc::DOMNode* attribute =
                attributes == nullptr
                    ? nullptr
                    : attributes->getNamedItem(
                          XMLUtils::UnicodeString((L"rp210:" + tag).c_str()).utf16());
            if (attribute == nullptr)
                continue;
            if (tag == L"GenerationUID") {
                FromXMLElementVisitor reader(attribute, metaElement, partition_, tagMap_, uidMap_);
                element->accept(reader);
                continue;
            }
            const std::wstring documentUID = XMLBuilder::retrieveNodeValue(attribute);
            const Types::UUID uid = uidMap_.setInstanceUID(documentUID, set.instanceUID());
            XMLBuilder::setNewInstanceUIDIntoSimpleElement(uid.toString(Types::DottedHexadecimal),
                                                           element);
            continue;
        }

        const std::u16string prefix16 = XMLUtils::utf32ToUtf16(prefix);
        const std::u16string expression = u"./" + prefix16 + u":" + XMLUtils::utf32ToUtf16(tag);
        const std::optional<std::u16string>& namespaceURI = namespaceURIInScope(prefix16);
        const XMLUtils::ExtraBinding binding{prefix16, namespaceURI
                                                           ? std::u16string_view(*namespaceURI)
                                                           : unboundPrefixNamespaceURI};
        xercesc::DOMElement* propertyNode =
            XMLUtils::selectFirst(*domElement_, expression, *domElement_, &binding);
        if (propertyNode != nullptr) {
            FromXMLElementVisitor reader(propertyNode, metaElement, partition_, tagMap_, uidMap_);
            element->accept(reader);
        }
    }
    parsePossibleExtensionElements(set);
}

void FromXMLMetadataSetVisitor::parsePossibleExtensionElements(Metadata::MetadataSet& set) {
    xercesc::DOMDocument* document = domElement_->getOwnerDocument();
    const Metadata::PartitionDictionary::DictionaryPointer dictionary =
        partition_->partitionDictionary().dictionary();
    if (!hasChildNamedExtensionElements(*domElement_))
        return; // the query below could find nothing: spare the namespace look-up
    const std::optional<std::u16string>& groupsURI = namespaceURIInScope(u"groups");
    if (!groupsURI)
        return;
    const XMLUtils::ExtraBinding binding{u"groups", *groupsURI};
    const xercesc::DOMElement* group =
        XMLUtils::selectFirst(*domElement_, u"groups:ExtensionElements", *domElement_, &binding);
    if (group == nullptr)
        return;
    for (xercesc::DOMElement* node : XMLUtils::selectAll(*group, u"./*", *domElement_))
        processSingleExtensionElement(set, node, document, dictionary.get());
}

const std::optional<std::u16string>&
FromXMLMetadataSetVisitor::namespaceURIInScope(const std::u16string& prefix) {
    auto known = namespaceURIs_.find(prefix);
    if (known == namespaceURIs_.end()) {
        const XMLCh* namespaceURI = domElement_->lookupNamespaceURI(prefix.c_str());
        known = namespaceURIs_
                    .emplace(prefix, namespaceURI != nullptr
                                         ? std::optional<std::u16string>(namespaceURI)
                                         : std::nullopt)
                    .first;
    }
    return known->second;
}

void FromXMLMetadataSetVisitor::processSingleExtensionElement(
    Metadata::MetadataSet& set, xercesc::DOMNode* node, xercesc::DOMDocument* document,
    const MetaMetadata::Dictionary* dictionary) {
    const std::wstring name = XMLUtils::xmlStringToString(node->getNodeName());
    const std::wstring namespaceURI =
        XMLBuilder::getPrefixNamespaceURI(document, XMLBuilder::getPrefix(name));
    const Templates::SharedPtr<const MetaMetadata::MetaElement> metaElement =
        getMetaElementFromDictionary(namespaceURI, XMLBuilder::getLocalName(name), *dictionary);

    if (metaElement) {
        const Metadata::Element::MetaAttributePointer misplaced(
            new MetaMetadata::MisplacedAttribute(metaElement));
        Metadata::Element* element = set.createInvalidElement(misplaced);
        FromXMLElementVisitor reader(node, metaElement.get(), partition_, tagMap_, uidMap_);
        element->accept(reader);
        return;
    }

    Metadata::PartitionDictionary& primer = partition_->partitionDictionary();
    std::wstring localTagText = getAttributeValueFromNode(L"groups:StaticLocalTag", node);
    const std::wstring ul = getAttributeValueFromNode(L"groups:UniversalLabel", node);
    // A dynamic tag that the file's primer did not map: kept, and never generated for
    // another label.
    const std::wstring unmappedTagText = getAttributeValueFromNode(L"groups:LocalTag", node);
    if (localTagText.empty() && ul.empty() && !unmappedTagText.empty()) {
        localTagText = unmappedTagText;
        primer.reserveTag(Types::LocalTag(localTagText, Types::DottedHexadecimal));
    }
    if (localTagText.empty()) {
        if (ul.empty())
            throw Exceptions::Assertion(L"!ul.empty ()", __FILE__, __LINE__);
        localTagText = primer.findOrGenerate(Types::UniversalLabel(ul, Types::DottedHexadecimal))
                           .toString(Types::DottedHexadecimal);
    }
    const Types::LocalTag localTag(localTagText, Types::DottedHexadecimal);
    // A static tag written with its label: the partition's primer learns the label (also
    // one other than the dictionary's for that tag), so that the element keeps it (in
    // XML and in a file's primer pack) once read.
    if (!ul.empty() && !primer.findEntry(localTag))
        primer.addEntry(localTag, Types::UniversalLabel(ul, Types::DottedHexadecimal));
    const Metadata::Element::MetaAttributePointer unknown(new MetaMetadata::UnknownAttribute(
        localTag, MetaMetadata::UnknownAttribute::LabelNotInDictionary));
    Metadata::Element* element = set.createInvalidElement(unknown);
    FromXMLElementVisitor reader(node, nullptr, partition_, tagMap_, uidMap_);
    element->accept(reader);
}

} // namespace Tessel
