#include "XMLBuilder/ToXMLElementVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/Metadata/ArrayElement.h"
#include "Tessel/Metadata/ArrayReferenceElement.h"
#include "Tessel/Metadata/BatchElement.h"
#include "Tessel/Metadata/BatchReferenceElement.h"
#include "Tessel/Metadata/DarkParsedGroup.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Reference.h"
#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/UniversalLabel.h"
#include "XMLBuilder/ToXMLBaseTypeVisitor.h"
#include "XMLBuilder/ToXMLMetaAttributeVisitor.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"
#include "XMLBuilder/ToXMLReferenceVisitor.h"

#include <xercesc/dom/DOMException.hpp>

#include <utility>
#include <vector>

namespace Tessel::XMLBuilder {
namespace {

const std::wstring INSTANCEUIDNAME = L"rp210:InstanceUID";
const std::wstring GENERATIONUIDNAME = L"rp210:GenerationUID";

ToXMLMetaAttributeVisitor readAttribute(const Metadata::Element& element) {
    ToXMLMetaAttributeVisitor attribute;
    element.metaAttribute()->accept(attribute);
    return attribute;
}

XMLNodeStruct processMetaElement(const MetaMetadata::MetaElement* metaElement, bool,
                                 PrefixMap& prefixes) {
    static const std::wstring darkElement = L"DarkElement";
    XMLNodeStruct names;
    if (!metaElement) {
        names = {darkElement, GROUPSPREFIX, GROUPSNAMESPACEURI};
    } else {
        names = {metaElement->property(XMLTAGNAME), metaElement->property(XMLDEFAULTPREFIX),
                 metaElement->property(XMLNAMESPACEURI)};
    }
    prefixes.try_emplace(names.namespaceURI, names.prefix);
    return names;
}

std::wstring qualifiedName(const XMLNodeStruct& names) {
    return names.prefix + L":" + names.tagName;
}

xercesc::DOMElement* processElementNode(const Metadata::Element& element,
                                        xercesc::DOMDocument* document, bool structuralSet,
                                        PrefixMap& prefixes, XMLNodeStruct& names) {
    names = processMetaElement(readAttribute(element).getMetaElement(), structuralSet, prefixes);
    return createElementNS(document, names.namespaceURI.c_str(), qualifiedName(names).c_str());
}

xercesc::DOMElement* processElementNode(const Metadata::Element& element,
                                        xercesc::DOMDocument* document, bool structuralSet,
                                        PrefixMap& prefixes) {
    XMLNodeStruct names;
    return processElementNode(element, document, structuralSet, prefixes, names);
}

void writeValue(xercesc::DOMElement* element, const Types::SimpleDataType* value,
                PrefixMap& prefixes) {
    ToXMLBaseTypeVisitor valueWriter(element, prefixes);
    value->accept(valueWriter);
}

void appendTagsInUnknownElements(const ToXMLMetaAttributeVisitor& attribute,
                                 xercesc::DOMElement* element, PrefixMap& prefixes,
                                 const Metadata::PartitionMetadata* partition) {
    static const std::wstring staticLocalTag = L"groups:StaticLocalTag";
    static const std::wstring universalLabel = L"groups:UniversalLabel";
    static const std::wstring unmappedLocalTag = L"groups:LocalTag";
    const std::wstring namespaceURI = getNamespaceFromPrefix(GROUPSPREFIX, prefixes);
    const Types::LocalTag tag(attribute.getLocalTag(), Types::DottedHexadecimal);
    if (tag.isStaticLocalTag()) {
        setAttributeNS(element, namespaceURI.c_str(), staticLocalTag.c_str(),
                       tag.toString(Types::DottedHexadecimal).c_str());
    }
    // A tag whose label cannot be found or written leaves the element without one; only
    // running out of memory stops the conversion here.
    try {
        const Types::UniversalLabel label = partition->partitionDictionary().find(tag, false);
        if (!Metadata::isEmptyLabel(label)) {
            setAttributeNS(element, namespaceURI.c_str(), universalLabel.c_str(),
                           label.toString(Types::DottedHexadecimal).c_str());
        } else if (!tag.isStaticLocalTag()) {
            // A dynamic tag without label (a damaged file's): the tag itself, so that
            // the item comes back under it.
            setAttributeNS(element, namespaceURI.c_str(), unmappedLocalTag.c_str(),
                           tag.toString(Types::DottedHexadecimal).c_str());
        }
    } catch (const Exceptions::BaseException&) {
    } catch (const xercesc::DOMException&) {
    }
}

void appendInvalidElement(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                          xercesc::DOMElement* element, const ToXMLMetaAttributeVisitor& attribute,
                          const Types::SimpleDataType* value, PrefixMap& prefixes,
                          const Metadata::PartitionMetadata* partition, bool unknownElement) {
    xercesc::DOMElement* extensions = retrieveExtensionsNode(document, parent);
    if (unknownElement)
        appendTagsInUnknownElements(attribute, element, prefixes, partition);
    extensions->appendChild(element);
    writeValue(element, value, prefixes);
    parent->appendChild(extensions);
}

void delegateToBaseTypeVisitor(const ToXMLMetaAttributeVisitor& attribute,
                               xercesc::DOMElement* parent, const Types::SimpleDataType* value,
                               bool structuralSet, PrefixMap& prefixes,
                               const Metadata::PartitionMetadata* partition) {
    xercesc::DOMDocument* document = parent->getOwnerDocument();
    const XMLNodeStruct names =
        processMetaElement(attribute.getMetaElement(), structuralSet, prefixes);
    const std::wstring name = qualifiedName(names);

    if (name == INSTANCEUIDNAME || name == GENERATIONUIDNAME) {
        xercesc::DOMAttr* identifier =
            createAttributeNS(document, names.namespaceURI.c_str(), name.c_str());
        parent->setAttributeNodeNS(identifier);
        ToXMLBaseTypeVisitor valueWriter(identifier);
        value->accept(valueWriter);
        return;
    }

    const std::wstring namespaceURI = attribute.getMetaElement()
                                          ? names.namespaceURI
                                          : getNamespaceFromPrefix(GROUPSPREFIX, prefixes);
    xercesc::DOMElement* element = createElementNS(document, namespaceURI.c_str(), name.c_str());
    if (!attribute.getMetaElement()) {
        appendInvalidElement(document, parent, element, attribute, value, prefixes, partition,
                             true);
    } else if (attribute.getAttributeType() == AttributeType::Misplaced) {
        appendInvalidElement(document, parent, element, attribute, value, prefixes, partition,
                             false);
    } else {
        parent->appendChild(element);
        writeValue(element, value, prefixes);
    }
}

// Appends the node of an array or batch to `parent` and returns it for the entries;
// null when no entry is to be written: a collection never given a value is absent,
// unlike an empty one, which is written as an empty node only when its set requires it
// (status 0 or 1).
template <typename Collection>
xercesc::DOMElement* appendCollectionNode(const Collection& collection, xercesc::DOMElement& parent,
                                          bool structuralSet, PrefixMap& prefixes,
                                          XMLNodeStruct& names) {
    if (collection.isNull())
        return nullptr;
    xercesc::DOMDocument* document = parent.getOwnerDocument();
    if (collection.size() == 0) {
        const auto* attribute =
            dynamic_cast<const MetaMetadata::MetaAttribute*>(collection.metaAttribute().get());
        if (!attribute)
            throw Exceptions::Assertion(L"0", __FILE__, __LINE__);
        if (attribute->requiredStatus() == 0 || attribute->requiredStatus() == 1)
            parent.appendChild(
                processElementNode(collection, document, structuralSet, prefixes, names));
        return nullptr;
    }
    xercesc::DOMElement* node =
        processElementNode(collection, document, structuralSet, prefixes, names);
    parent.appendChild(node);
    return node;
}

void processCollectionElement(const Metadata::CollectionElement& collection,
                              xercesc::DOMElement& parent, bool structuralSet,
                              PrefixMap& prefixes) {
    static const std::wstring itemName = L"Element";
    XMLNodeStruct names;
    xercesc::DOMElement* node =
        appendCollectionNode(collection, parent, structuralSet, prefixes, names);
    if (!node)
        return;
    xercesc::DOMDocument* document = parent.getOwnerDocument();
    const XMLUtils::UnicodeString namespaceURI(names.namespaceURI.c_str());
    const XMLUtils::UnicodeString itemQualifiedName((names.prefix + L":" + itemName).c_str());
    for (std::size_t position = 0; position < collection.size(); ++position) {
        const Types::SimpleDataType* item = collection.at(position);
        xercesc::DOMElement* itemElement =
            document->createElementNS(namespaceURI.utf16(), itemQualifiedName.utf16());
        node->appendChild(itemElement);
        writeValue(itemElement, item, prefixes);
    }
}

// The sets of the partition that carry a reference's target InstanceUID: the first created
// and how many there are. Index look-ups only, so that many sets sharing one InstanceUID
// cannot make each reference cost as much as all of them.
struct ReferenceTargets {
    const Metadata::MetadataSet* first;
    std::size_t count;
};

ReferenceTargets getMetadataSet(const Metadata::PartitionMetadata* partition,
                                const Types::Reference& reference) {
    const Types::UUID target = reference.target();
    return {partition->findByInstanceUID(target), partition->countByInstanceUID(target)};
}

bool verifyIfDarkParsedMetadataSet(const Metadata::MetadataSet* set) {
    return !set->metaMetadataSet() && dynamic_cast<const Metadata::DarkParsedGroup*>(set);
}

std::wstring resolveNodeName(const ReferenceTargets& targets) {
    static const std::wstring multiple = L"MULTIPLE_METADATASETS";
    if (targets.count != 1)
        return multiple + L"_REF";
    return getMetadataSetNodeName(targets.first) + L"_REF";
}

void createBrokenLinkReference(const Types::Reference& reference, xercesc::DOMElement* node,
                               PrefixMap& prefixes) {
    static const std::wstring danglingReference = L"s377m:Dangling_REF";
    static const std::wstring fileFormatPrefix = L"s377m";
    bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, prefixes);
    xercesc::DOMElement* element = createElementNS(
        node->getOwnerDocument(), getNamespaceFromPrefix(fileFormatPrefix, prefixes).c_str(),
        danglingReference.c_str());
    appendTargetInstance(*element, reference, prefixes);
    node->appendChild(element);
}

// Flat mode: writes the target of a strong reference beside the referring set.
void processMetadataSet(const Metadata::PartitionMetadata* partition,
                        const Types::Reference& reference, xercesc::DOMElement& setElement,
                        PrefixMap& prefixes, MetadataSetsList& written, bool targetStructural,
                        bool structuralOnly, bool nested) {
    auto* parent = static_cast<xercesc::DOMElement*>(setElement.getParentNode());
    if (!dynamic_cast<const Types::StrongReference*>(&reference))
        return;
    if (!targetStructural && structuralOnly)
        return;
    ToXMLMetadataSetVisitor setWriter(partition, *parent, nested, structuralOnly, prefixes,
                                      written);
    getMetadataSet(partition, reference).first->accept(setWriter);
}

struct ReferenceOutcome {
    bool attach;     // the caller is to attach the property's element
    bool darkNested; // nested mode handed a dark parsed target to the set writer
};

ReferenceOutcome processRefElement(const Types::Reference& reference, xercesc::DOMElement& parent,
                                   xercesc::DOMElement* node,
                                   const Metadata::PartitionMetadata* partition,
                                   bool nestedStrongReferences, bool structuralOnly,
                                   PrefixMap& prefixes, MetadataSetsList& written) {
    const ReferenceTargets targets = getMetadataSet(partition, reference);
    if (!targets.first) {
        createBrokenLinkReference(reference, node, prefixes);
        return {true, false};
    }
    const Metadata::MetadataSet* target = targets.first;
    const bool targetStructural = KLV::isStructuralMetadataSet(KLV::Key(target->key()));

    if (nestedStrongReferences) {
        if (!targetStructural && structuralOnly)
            return {false, false};
        const bool darkNested = verifyIfDarkParsedMetadataSet(target);
        ToXMLReferenceVisitor referenceWriter(partition, target, *node, structuralOnly, prefixes,
                                              written);
        reference.accept(referenceWriter);
        return {true, darkNested};
    }

    xercesc::DOMDocument* document = node->getOwnerDocument();
    if (verifyIfDarkParsedMetadataSet(target)) {
        createBrokenLinkReference(reference, node, prefixes);
        xercesc::DOMElement* root = document->getDocumentElement();
        xercesc::DOMElement* group = retrieveFloatingDarkMetadataNode(document, root);
        root->appendChild(group);
        appendMetadataSetHasDark(target, partition, document, group, prefixes);
        return {true, false};
    }
    const auto& entry = target->metaMetadataSet();
    if (!entry)
        return {true, false};
    xercesc::DOMElement* referenceElement = createElementNS(
        document, entry->property(XMLNAMESPACEURI).c_str(), resolveNodeName(targets).c_str());
    node->appendChild(referenceElement);
    appendTargetInstance(*referenceElement, reference, prefixes);
    processMetadataSet(partition, reference, parent, prefixes, written, targetStructural,
                       structuralOnly, false);
    return {true, false};
}

void processCollectionReferenceElement(const Metadata::CollectionReferenceElement& collection,
                                       xercesc::DOMElement& parent,
                                       const Metadata::PartitionMetadata* partition,
                                       bool nestedStrongReferences, bool structuralOnly,
                                       bool structuralSet, PrefixMap& prefixes,
                                       MetadataSetsList& written) {
    XMLNodeStruct names;
    xercesc::DOMElement* node =
        appendCollectionNode(collection, parent, structuralSet, prefixes, names);
    if (!node)
        return;
    for (std::size_t position = 0; position < collection.size(); ++position) {
        const Types::Reference& reference = *collection.at(position);
        const ReferenceOutcome outcome =
            processRefElement(reference, parent, node, partition, nestedStrongReferences,
                              structuralOnly, prefixes, written);
        if (outcome.darkNested)
            createBrokenLinkReference(reference, node, prefixes);
    }
}

} // namespace

ToXMLElementVisitor::ToXMLElementVisitor(const Metadata::PartitionMetadata* partition,
                                         xercesc::DOMElement& parent, bool nestedStrongReferences,
                                         bool structuralOnly, bool structuralSet,
                                         PrefixMap& prefixes, MetadataSetsList& written)
    : partition_(partition), parent_(parent), nestedStrongReferences_(nestedStrongReferences),
      structuralOnly_(structuralOnly), structuralSet_(structuralSet), prefixes_(prefixes),
      written_(written) {
}

void ToXMLElementVisitor::visit(const Metadata::SimpleElement& element) {
    if (element.isNull())
        return;
    const Types::SimpleDataType* value = element.value();
    if (!value)
        return;
    delegateToBaseTypeVisitor(readAttribute(element), &parent_, value, structuralSet_, prefixes_,
                              partition_);
}

void ToXMLElementVisitor::visit(const Metadata::ArrayElement& element) {
    processCollectionElement(element, parent_, structuralSet_, prefixes_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchElement& element) {
    processCollectionElement(element, parent_, structuralSet_, prefixes_);
}

void ToXMLElementVisitor::visit(const Metadata::ReferenceElement& element) {
    if (element.isNull())
        return;
    const Types::Reference* reference = element.value();
    if (!reference)
        return;
    xercesc::DOMElement* node =
        processElementNode(element, parent_.getOwnerDocument(), structuralSet_, prefixes_);
    const ReferenceOutcome outcome =
        processRefElement(*reference, parent_, node, partition_, nestedStrongReferences_,
                          structuralOnly_, prefixes_, written_);
    if (outcome.attach)
        parent_.appendChild(node);
}

void ToXMLElementVisitor::visit(const Metadata::ArrayReferenceElement& element) {
    processCollectionReferenceElement(element, parent_, partition_, nestedStrongReferences_,
                                      structuralOnly_, structuralSet_, prefixes_, written_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchReferenceElement& element) {
    processCollectionReferenceElement(element, parent_, partition_, nestedStrongReferences_,
                                      structuralOnly_, structuralSet_, prefixes_, written_);
}

} // namespace Tessel::XMLBuilder
