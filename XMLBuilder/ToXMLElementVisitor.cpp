/*
 * Turns one property of a metadata set into start, attribute, text and end calls on the shared
 * output. The caller visits a property with a visitor set either for attributes or for everything
 * else, and the dictionary attribute of the property decides which of the two writes it. Simple
 * values are handed to the base type visitor, while arrays and batches open one node and write
 * their entries into it. References are resolved through the partition's index and then either
 * nested in place or written as a reference element, with strong targets queued in the writer
 * state. That state also carries the output, the prefixes and the record of sets written so far.
 */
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
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ToXMLBaseTypeVisitor.h"
#include "XMLBuilder/ToXMLMetaAttributeVisitor.h"
#include "XMLBuilder/ToXMLMetadataSetVisitor.h"
#include "XMLBuilder/ToXMLReferenceVisitor.h"

#include <optional>
#include <utility>
#include <vector>

namespace Tessel::XMLBuilder {
namespace {

// The result is a snapshot whose element pointer belongs to the dictionary. For an unknown
// attribute that pointer is null, so callers test it before use.
ToXMLMetaAttributeVisitor readAttribute(const Metadata::Element& element) {
    ToXMLMetaAttributeVisitor attribute;
    element.metaAttribute()->accept(attribute);
    return attribute;
}

const ElementNames& namesOf(const Metadata::Element& element, WriterState& state) {
    return state.names(readAttribute(element).getMetaElement());
}

// The converted strings are temporaries that live until the call returns, so the output must not
// keep the pointers.
void startElement(XMLOutput& output, const std::wstring& namespaceURI,
                  const std::wstring& qualifiedName) {
    output.startElement(domString(namespaceURI.c_str()).c_str(),
                        domString(qualifiedName.c_str()).c_str());
}

// Binds the type prefixes, as a value writer in element mode does, once per conversion.
void writeValue(WriterState& state, const Types::SimpleDataType* value) {
    if (!state.typePrefixesBound) {
        // This object is built for its constructor's effect on the prefix map and writes no value
        // itself.
        const ToXMLBaseTypeVisitor binding(state.output, state.prefixes);
        state.typePrefixesBound = true;
    }
    // Binding comes before this return, so an output that discards text still ends up with the
    // same prefixes in the map.
    if (!state.output.keepsText())
        return;
    ToXMLBaseTypeVisitor valueWriter(state.output);
    value->accept(valueWriter);
}

// Must run right after the element is started and before its text, because it adds attributes.
// When the look-up returns, a static tag gets its tag attribute, plus the label if there is one; a
// dynamic tag gets the label alone, or its own tag if the label is empty.
void appendTagsInUnknownElements(const ToXMLMetaAttributeVisitor& attribute, WriterState& state) {
    static const std::u16string staticLocalTag = u"groups:StaticLocalTag";
    static const std::u16string universalLabel = u"groups:UniversalLabel";
    static const std::u16string unmappedLocalTag = u"groups:LocalTag";
    static const std::u16string namespaceURI = domString(GROUPSNAMESPACEURI.c_str());
    const Types::LocalTag tag(attribute.getLocalTag(), Types::DottedHexadecimal);
    const std::u16string tagText = domString(tag.toString(Types::DottedHexadecimal).c_str());
    if (tag.isStaticLocalTag())
        state.output.attribute(namespaceURI.c_str(), staticLocalTag.c_str(), tagText.c_str());
    // A tag whose label cannot be found leaves the element without one; only running
    // out of memory stops the conversion here.
    std::optional<Types::UniversalLabel> label;
    try {
        label.emplace(state.partition->partitionDictionary().find(tag, false));
    } catch (const Exceptions::BaseException&) {
        return;
    }
    if (!Metadata::isEmptyLabel(*label))
        state.output.attribute(
            namespaceURI.c_str(), universalLabel.c_str(),
            domString(label->toString(Types::DottedHexadecimal).c_str()).c_str());
    else if (!tag.isStaticLocalTag())
        // A dynamic tag without label (a damaged file's): the tag itself, so that the
        // item comes back under it.
        state.output.attribute(namespaceURI.c_str(), unmappedLocalTag.c_str(), tagText.c_str());
}

// The value must be a UUID or a reference, since the value writer is used in attribute mode. If
// the output keeps no text, the attribute is still reported, with an empty value, and the value is
// not formatted.
void writeIdentifierAttribute(const ElementNames& names, const Types::SimpleDataType* value,
                              WriterState& state) {
    std::u16string text;
    if (state.output.keepsText()) {
        ToXMLBaseTypeVisitor valueWriter(text);
        value->accept(valueWriter);
    }
    state.output.attribute(names.namespaceURI.c_str(), names.qualifiedName.c_str(), text.c_str());
}

void writeSimpleElement(const ToXMLMetaAttributeVisitor& attribute,
                        const Types::SimpleDataType* value, const ElementNames& names,
                        WriterState& state) {
    state.output.startElement(names.namespaceURI.c_str(), names.qualifiedName.c_str());
    // A misplaced attribute has a dictionary element and so gets no tags; an unknown one has none
    // and needs them to stay identifiable.
    if (!attribute.getMetaElement())
        appendTagsInUnknownElements(attribute, state);
    writeValue(state, value);
    state.output.endElement();
}

// Opens the node of an array or batch and returns its names when entries are to be
// written into it; the caller then closes it. A collection never given a value is
// absent, unlike an empty one, which is written as an empty node only when its set
// requires it (status 0 or 1).
template <typename Collection>
const ElementNames* startCollectionNode(const Collection& collection, WriterState& state) {
    if (collection.isNull())
        return nullptr;
    if (collection.size() == 0) {
        const auto* attribute =
            dynamic_cast<const MetaMetadata::MetaAttribute*>(collection.metaAttribute().get());
        // An empty collection needs a regular attribute here, because the required status is read
        // from it.
        if (!attribute)
            throw Exceptions::Assertion(L"0", __FILE__, __LINE__);
        if (attribute->requiredStatus() == 0 || attribute->requiredStatus() == 1) {
            const ElementNames& names = namesOf(collection, state);
            state.output.startElement(names.namespaceURI.c_str(), names.qualifiedName.c_str());
            state.output.endElement();
        }
        return nullptr;
    }
    const ElementNames& names = namesOf(collection, state);
    state.output.startElement(names.namespaceURI.c_str(), names.qualifiedName.c_str());
    // A non-null result also tells the caller that the node is open and needs exactly one end
    // call; on null nothing is left open.
    return &names;
}

// Each value gets its own item element in the namespace of the property. Three values therefore
// give four elements: the property's node and three items inside it.
void processCollectionElement(const Metadata::CollectionElement& collection, WriterState& state) {
    const ElementNames* names = startCollectionNode(collection, state);
    if (!names)
        return;
    for (std::size_t position = 0; position < collection.size(); ++position) {
        state.output.startElement(names->namespaceURI.c_str(), names->itemName.c_str());
        writeValue(state, collection.at(position));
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

// Enough where the number of matches does not matter; null means that no set carries the target
// identifier.
const Metadata::MetadataSet* firstTarget(const Metadata::PartitionMetadata* partition,
                                         const Types::Reference& reference) {
    return partition->findByInstanceUID(reference.target());
}

// Both conditions count: a set that lacks a dictionary entry but is of another class is not
// treated as dark. The set must not be null.
bool verifyIfDarkParsedMetadataSet(const Metadata::MetadataSet* set) {
    return !set->metaMetadataSet() && dynamic_cast<const Metadata::DarkParsedGroup*>(set);
}

std::wstring resolveNodeName(const ReferenceTargets& targets) {
    static const std::wstring multiple = L"MULTIPLE_METADATASETS";
    // The first set is dereferenced only when the count is exactly 1. With two sets sharing the
    // identifier the name becomes MULTIPLE_METADATASETS_REF, as no single set name would be right.
    if (targets.count != 1)
        return multiple + L"_REF";
    return getMetadataSetNodeName(targets.first) + L"_REF";
}

// Serves references without a target and also those to dark parsed groups, which have no
// dictionary entry to take a name from. The types prefix is bound here because no simple value
// need have been written before.
void createBrokenLinkReference(const Types::Reference& reference, WriterState& state) {
    static const std::u16string danglingReference = u"s377m:Dangling_REF";
    bindPrefixIfUnbound(TYPESPREFIX, TYPESNAMESPACEURI, state.prefixes);
    state.output.startElement(getNamespaceURI().utf16(), danglingReference.c_str());
    appendTargetInstance(state.output, reference, state.prefixes);
    state.output.endElement();
}

// Whether the referring property's element is written at all: in the nested form a
// reference that structural-only writing does not follow leaves it out.
bool writesReferenceNode(const Types::Reference& reference, const WriterState& state) {
    if (!state.nestedStrongReferences || !state.structuralOnly)
        return true;
    const Metadata::MetadataSet* target = firstTarget(state.partition, reference);
    // A missing target still counts as written, since a dangling reference element will stand for
    // it. Otherwise this test has to agree with the early return in processRefElement, or an empty
    // property element would appear.
    return !target || KLV::isStructuralMetadataSet(KLV::Key(target->key()));
}

// Writes what one reference of a property leads to into the property's open element.
// In a collection, an entry whose target cannot be nested (a dark parsed group, or a
// set written before) is named by a reference element so that nothing is lost.
void processRefElement(const Types::Reference& reference, WriterState& state, bool inCollection) {
    const Metadata::MetadataSet* target = firstTarget(state.partition, reference);
    if (!target) {
        createBrokenLinkReference(reference, state);
        return;
    }
    const bool targetStructural = KLV::isStructuralMetadataSet(KLV::Key(target->key()));
    const bool strong = dynamic_cast<const Types::StrongReference*>(&reference) != nullptr;

    if (state.nestedStrongReferences) {
        // A single reference was already filtered by writesReferenceNode. Collections do not ask
        // it, so their node is open by now and the skipped entry simply adds nothing.
        if (!targetStructural && state.structuralOnly)
            return;
        const bool darkNested = verifyIfDarkParsedMetadataSet(target);
        ToXMLReferenceVisitor referenceWriter(state, target);
        // The record of written sets is consulted before the reference is visited. If two entries
        // of a batch lead to one set that is already recorded, the later one becomes a reference
        // element. Weak references take the other branch whatever the record says.
        if (inCollection && strong && !darkNested && state.written->count(target) != 0)
            referenceWriter.writeReferenceElement(reference);
        else
            reference.accept(referenceWriter);
        // This comes in addition to the visit above, and for collection entries only; a single
        // reference to a dark group gets no such element here.
        if (inCollection && darkNested)
            createBrokenLinkReference(reference, state);
        return;
    }

    // In the flat form the dangling element keeps the link, and the group itself goes to the
    // floating group, whether or not structural-only writing is on.
    if (verifyIfDarkParsedMetadataSet(target)) {
        createBrokenLinkReference(reference, state);
        appendToFloatingGroup(state, *target);
        return;
    }
    const auto& entry = target->metaMetadataSet();
    // A set with no dictionary entry that is not a dark group has no name to write, so the
    // property's element stays empty.
    if (!entry)
        return;
    // The namespace comes from the target's dictionary entry, not from the referring property,
    // since the element is named after the target.
    startElement(state.output, entry->property(XMLNAMESPACEURI),
                 resolveNodeName(getMetadataSet(state.partition, reference)));
    appendTargetInstance(state.output, reference, state.prefixes);
    state.output.endElement();
    // The reference element above is written in any case; this decides only whether the target
    // itself follows. With structural-only writing, a strong reference to a non-structural set
    // leaves its reference element but queues nothing, and a weak reference never queues.
    if (strong && (targetStructural || !state.structuralOnly)) {
        // The flat form needs the pending list to be set. The target is not written here, only
        // added, and two strong references to one set add two entries.
        TESSEL_ASSERT(state.pending);
        state.pending->push_back({target, false});
    }
}

// Unlike values, references get no item element around them: what each one leads to goes straight
// into the collection's node, in collection order.
void processCollectionReferenceElement(const Metadata::CollectionReferenceElement& collection,
                                       WriterState& state) {
    if (!startCollectionNode(collection, state))
        return;
    for (std::size_t position = 0; position < collection.size(); ++position)
        processRefElement(*collection.at(position), state, true);
    state.output.endElement();
}

} // namespace

ElementPlacement placementOf(const Metadata::Element& element, WriterState& state) {
    const auto* simple = dynamic_cast<const Metadata::SimpleElement*>(&element);
    // Arrays, batches and references are reported as children even when they are null or empty;
    // whether anything is written is decided during the visit.
    if (!simple)
        return ElementPlacement::Child;
    if (simple->isNull() || !simple->value())
        return ElementPlacement::Nothing;
    const ToXMLMetaAttributeVisitor attribute = readAttribute(element);
    // The identifier test comes before the extension test, so an identifier stays an attribute
    // even if its dictionary attribute is misplaced. The visitor below relies on the same flag,
    // and both must change together.
    if (state.names(attribute.getMetaElement()).identifier)
        return ElementPlacement::Attribute;
    if (!attribute.getMetaElement() || attribute.getAttributeType() == AttributeType::Misplaced)
        return ElementPlacement::Extension;
    return ElementPlacement::Child;
}

ToXMLElementVisitor::ToXMLElementVisitor(WriterState& state, bool attributes)
    : state_(state), attributes_(attributes) {
}

void ToXMLElementVisitor::visit(const Metadata::SimpleElement& element) {
    if (element.isNull())
        return;
    const Types::SimpleDataType* value = element.value();
    if (!value)
        return;
    const ToXMLMetaAttributeVisitor attribute = readAttribute(element);
    const ElementNames& names = state_.names(attribute.getMetaElement());
    // The flag splits simple values between the two passes: identifiers are written when
    // attributes are asked for and the rest otherwise, so running both passes writes a value once.
    if (names.identifier != attributes_)
        return;
    if (attributes_)
        writeIdentifierAttribute(names, value, state_);
    else
        writeSimpleElement(attribute, value, names, state_);
}

// Collections have no attribute form, so the attribute pass skips them; null and empty ones are
// sorted out when the node is started.
void ToXMLElementVisitor::visit(const Metadata::ArrayElement& element) {
    if (!attributes_)
        processCollectionElement(element, state_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchElement& element) {
    if (!attributes_)
        processCollectionElement(element, state_);
}

void ToXMLElementVisitor::visit(const Metadata::ReferenceElement& element) {
    if (attributes_ || element.isNull())
        return;
    const Types::Reference* reference = element.value();
    if (!reference)
        return;
    const ElementNames& names = namesOf(element, state_);
    // Asked before the element is started, because a started element could not be taken back.
    if (!writesReferenceNode(*reference, state_))
        return;
    state_.output.startElement(names.namespaceURI.c_str(), names.qualifiedName.c_str());
    processRefElement(*reference, state_, false);
    state_.output.endElement();
}

void ToXMLElementVisitor::visit(const Metadata::ArrayReferenceElement& element) {
    if (!attributes_)
        processCollectionReferenceElement(element, state_);
}

void ToXMLElementVisitor::visit(const Metadata::BatchReferenceElement& element) {
    if (!attributes_)
        processCollectionReferenceElement(element, state_);
}

} // namespace Tessel::XMLBuilder
