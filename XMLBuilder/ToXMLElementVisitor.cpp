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

#include <optional>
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

void startElement(XMLOutput& output, const std::wstring& namespaceURI,
                  const std::wstring& qualifiedName) {
    output.startElement(domString(namespaceURI.c_str()).c_str(),
                        domString(qualifiedName.c_str()).c_str());
}

void setAttribute(XMLOutput& output, const std::wstring& namespaceURI,
                  const std::wstring& qualifiedName, const std::wstring& value) {
    output.attribute(domString(namespaceURI.c_str()).c_str(),
                     domString(qualifiedName.c_str()).c_str(), domString(value.c_str()).c_str());
}

// Opens the element of a property, named from its dictionary element.
void startElementNode(const Metadata::Element& element, WriterState& state, bool structuralSet,
                      XMLNodeStruct& names) {
    names = processMetaElement(readAttribute(element).getMetaElement(), structuralSet,
                               state.prefixes);
    startElement(state.output, names.namespaceURI, qualifiedName(names));
}

void writeValue(XMLOutput& output, const Types::SimpleDataType* value, PrefixMap& prefixes) {
    ToXMLBaseTypeVisitor valueWriter(output, prefixes);
    if (output.keepsText())
        value->accept(valueWriter);
}

void appendTagsInUnknownElements(const ToXMLMetaAttributeVisitor& attribute, WriterState& state) {
    static const std::wstring staticLocalTag = L"groups:StaticLocalTag";
    static const std::wstring universalLabel = L"groups:UniversalLabel";
    const std::wstring namespaceURI = getNamespaceFromPrefix(GROUPSPREFIX, state.prefixes);
    const Types::LocalTag tag(attribute.getLocalTag(), Types::DottedHexadecimal);
    if (tag.isStaticLocalTag())
        setAttribute(state.output, namespaceURI, staticLocalTag,
                     tag.toString(Types::DottedHexadecimal));
    // A tag whose label cannot be found leaves the element without one; only running
    // out of memory stops the conversion here.
    std::optional<Types::UniversalLabel> label;
    try {
        label.emplace(state.partition->partitionDictionary().find(tag, false));
    } catch (const Exceptions::BaseException&) {
        return;
    }
    if (!Metadata::isEmptyLabel(*label))
        setAttribute(state.output, namespaceURI, universalLabel,
                     label->toString(Types::DottedHexadecimal));
}

bool isIdentifierName(const std::wstring& name) {
    return name == INSTANCEUIDNAME || name == GENERATIONUIDNAME;
}

// Names the element of a simple value and binds its prefix.
std::wstring simpleElementName(const ToXMLMetaAttributeVisitor& attribute, bool structuralSet,
                               PrefixMap& prefixes, XMLNodeStruct& names) {
    names = processMetaElement(attribute.getMetaElement(), structuralSet, prefixes);
    return qualifiedName(names);
}

void writeIdentifierAttribute(const XMLNodeStruct& names, const std::wstring& name,
                              const Types::SimpleDataType* value, WriterState& state) {
    std::u16string text;
    if (state.output.keepsText()) {
        ToXMLBaseTypeVisitor valueWriter(text);
        value->accept(valueWriter);
    }
    state.output.attribute(domString(names.namespaceURI.c_str()).c_str(),
                           domString(name.c_str()).c_str(), text.c_str());
}

void writeSimpleElement(const ToXMLMetaAttributeVisitor& attribute,
                        const Types::SimpleDataType* value, const XMLNodeStruct& names,
                        const std::wstring& name, WriterState& state) {
    const std::wstring namespaceURI = attribute.getMetaElement()
                                          ? names.namespaceURI
                                          : getNamespaceFromPrefix(GROUPSPREFIX, state.prefixes);
    startElement(state.output, namespaceURI, name);
    if (!attribute.getMetaElement())
        appendTagsInUnknownElements(attribute, state);
    writeValue(state.output, value, state.prefixes);
    state.output.endElement();
}

// Opens the node of an array or batch and answers true when entries are to be written
// into it; the caller then closes it. A collection never given a value is absent,
// unlike an empty one, which is written as an empty node only when its set requires it
// (status 0 or 1).
template <typename Collection>
bool startCollectionNode(const Collection& collection, WriterState& state, bool structuralSet,
                         XMLNodeStruct& names) {
    if (collection.isNull())
        return false;
    if (collection.size() == 0) {
        const auto* attribute =
            dynamic_cast<const MetaMetadata::MetaAttribute*>(collection.metaAttribute().get());
        if (!attribute)
            throw Exceptions::Assertion(L"0", __FILE__, __LINE__);
        if (attribute->requiredStatus() == 0 || attribute->requiredStatus() == 1) {
            startElementNode(collection, state, structuralSet, names);
            state.output.endElement();
        }
        return false;
    }
    startElementNode(collection, state, structuralSet, names);
    return true;
}

void processCollectionElement(const Metadata::CollectionElement& collection, WriterState& state,
                              bool structuralSet) {
    static const std::wstring itemName = L"Element";
    XMLNodeStruct names;
    if (!startCollectionNode(collection, state, structuralSet, names))
        return;
    const std::u16string namespaceURI = domString(names.namespaceURI.c_str());
    const std::u16string itemQualifiedName = domString((names.prefix + L":" + itemName).c_str());
    for (std::size_t position = 0; position < collection.size(); ++position) {
        state.output.startElement(namespaceURI.c_str(), itemQualifiedName.c_str());
        writeValue(state.output, collection.at(position), state.prefixes);
        state.output.endElement();
    }
    state.output.endElement();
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

void createBrokenLinkReference(const Types::Reference& reference, WriterState& state) {
    static const std::wstring danglingReference = L"s377m:Dangling_REF";
    static const std::wstring fileFormatPrefix = L"s377m";
    bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, state.prefixes);
    startElement(state.output, getNamespaceFromPrefix(fileFormatPrefix, state.prefixes),
                 danglingReference);
    appendTargetInstance(state.output, reference, state.prefixes);
    state.output.endElement();
}

// Whether the referring property's element is written at all: in the nested form a
// reference that structural-only writing does not follow leaves it out.
bool writesReferenceNode(const Types::Reference& reference, const WriterState& state) {
    if (!state.nestedStrongReferences || !state.structuralOnly)
        return true;
    const Metadata::MetadataSet* target = getMetadataSet(state.partition, reference).first;
    return !target || KLV::isStructuralMetadataSet(KLV::Key(target->key()));
}

// Writes what one reference of a property leads to into the property's open element.
// In a collection, an entry whose target cannot be nested (a dark parsed group, or a
// set written before) is named by a reference element so that nothing is lost.
void processRefElement(const Types::Reference& reference, WriterState& state, bool inCollection) {
    const ReferenceTargets targets = getMetadataSet(state.partition, reference);
    if (!targets.first) {
        createBrokenLinkReference(reference, state);
        return;
    }
    const Metadata::MetadataSet* target = targets.first;
    const bool targetStructural = KLV::isStructuralMetadataSet(KLV::Key(target->key()));
    const bool strong = dynamic_cast<const Types::StrongReference*>(&reference) != nullptr;

    if (state.nestedStrongReferences) {
        if (!targetStructural && state.structuralOnly)
            return;
        const bool darkNested = verifyIfDarkParsedMetadataSet(target);
        ToXMLReferenceVisitor referenceWriter(state, target);
        if (inCollection && strong && !darkNested && state.written->count(target) != 0)
            referenceWriter.writeReferenceElement(reference);
        else
            reference.accept(referenceWriter);
        if (inCollection && darkNested)
            createBrokenLinkReference(reference, state);
        return;
    }

    if (verifyIfDarkParsedMetadataSet(target)) {
        createBrokenLinkReference(reference, state);
        appendToFloatingGroup(state, *target);
        return;
    }
    const auto& entry = target->metaMetadataSet();
    if (!entry)
        return;
    startElement(state.output, entry->property(XMLNAMESPACEURI), resolveNodeName(targets));
    appendTargetInstance(state.output, reference, state.prefixes);
    state.output.endElement();
    if (strong && (targetStructural || !state.structuralOnly)) {
        TESSEL_ASSERT(state.pending);
        state.pending->push_back({target, false});
    }
}

void processCollectionReferenceElement(const Metadata::CollectionReferenceElement& collection,
                                       WriterState& state, bool structuralSet) {
    XMLNodeStruct names;
    if (!startCollectionNode(collection, state, structuralSet, names))
        return;
    for (std::size_t position = 0; position < collection.size(); ++position)
        processRefElement(*collection.at(position), state, true);
    state.output.endElement();
}

} // namespace

ElementPlacement placementOf(const Metadata::Element& element) {
    const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&element);
    if (!simple)
        return ElementPlacement::Child;
    if (simple->isNull() || !simple->value())
        return ElementPlacement::Nothing;
    const ToXMLMetaAttributeVisitor attribute = readAttribute(element);
    const MetaMetadata::MetaElement* metaElement = attribute.getMetaElement();
    if (metaElement &&
        isIdentifierName(metaElement->property(XMLDEFAULTPREFIX) + L":" +
                         metaElement->property(XMLTAGNAME)))
        return ElementPlacement::Attribute;
    if (!metaElement || attribute.getAttributeType() == AttributeType::Misplaced)
        return ElementPlacement::Extension;
    return ElementPlacement::Child;
}

ToXMLElementVisitor::ToXMLElementVisitor(WriterState& state, bool structuralSet, bool attributes)
    : state_(state), structuralSet_(structuralSet), attributes_(attributes) {
}

void ToXMLElementVisitor::visit(const Metadata::SimpleElement& element) {
    if (element.isNull())
        return;
    const Types::SimpleDataType* value = element.value();
    if (!value)
        return;
    const ToXMLMetaAttributeVisitor attribute = readAttribute(element);
    XMLNodeStruct names;
    const std::wstring name = simpleElementName(attribute, structuralSet_, state_.prefixes, names);
    if (isIdentifierName(name) != attributes_)
        return;
    if (attributes_)
        writeIdentifierAttribute(names, name, value, state_);
    else
        writeSimpleElement(attribute, value, names, name, state_);
}

void ToXMLElementVisitor::visit(const Metadata::ArrayElement& element) {
    if (!attributes_)
        processCollectionElement(element, state_, structuralSet_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchElement& element) {
    if (!attributes_)
        processCollectionElement(element, state_, structuralSet_);
}

void ToXMLElementVisitor::visit(const Metadata::ReferenceElement& element) {
    if (attributes_ || element.isNull())
        return;
    const Types::Reference* reference = element.value();
    if (!reference)
        return;
    XMLNodeStruct names =
        processMetaElement(readAttribute(element).getMetaElement(), structuralSet_, state_.prefixes);
    if (!writesReferenceNode(*reference, state_))
        return;
    startElement(state_.output, names.namespaceURI, qualifiedName(names));
    processRefElement(*reference, state_, false);
    state_.output.endElement();
}

void ToXMLElementVisitor::visit(const Metadata::ArrayReferenceElement& element) {
    if (!attributes_)
        processCollectionReferenceElement(element, state_, structuralSet_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchReferenceElement& element) {
    if (!attributes_)
        processCollectionReferenceElement(element, state_, structuralSet_);
}

} // namespace Tessel::XMLBuilder
