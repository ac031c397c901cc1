/*
 * Fills a metadata set of the context's partition from the tree element that describes it.
 * setEntryOf finds the dictionary entry for an element, and readMetadataSet creates a set from an
 * entry and sends a FromXMLMetadataSetVisitor over it. That visitor takes the attributes first,
 * then the children, and last looks for required properties that were not given. Values pass
 * through a FromXMLElementVisitor, which may create and read nested sets in turn. One ReadContext
 * is shared throughout: it gives access to the tree, the dictionary, the partition and the
 * InstanceUIDs, notes which nodes were used and takes the reported problems.
 */
#include "XMLBuilder/FromXMLMetadataSetVisitor.h"

#include "Tessel/Exceptions.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/PropertyNames.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"
#include "Tessel/Metadata/Element.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/DottedHexadecimal.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "XMLBuilder/FromXMLElementVisitor.h"
#include "XMLBuilder/FromXMLMetaAttributeVisitor.h"
#include "XMLBuilder/ReadContext.h"
#include "XMLBuilder/XMLBuilderUtils.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Tessel::XMLBuilder {

const MetaMetadata::MetaMetadataSet* setEntryOf(ReadContext& context, ReadTree::NodeId node) {
    if (const MetaMetadata::MetaMetadataSet* entry = context.setEntry(node))
        return entry;
    // The fallback ignores the namespace. When the context lets the read go on after the problem,
    // the entry is still returned and the set is read as usual.
    const MetaMetadata::MetaMetadataSet* entry = context.setEntryByLocalName(node);
    if (entry != nullptr)
        context.problem(node, L"set " + context.qualifiedName(node) + L" is in namespace \"" +
                                  context.wide(context.tree().nameOfNode(node).namespaceURI) +
                                  L"\", the dictionary has it in \"" +
                                  entry->property(MetaMetadata::PropertyNames::XMLNamespaceURI) +
                                  L"\"");
    return entry;
}

Metadata::MetadataSet* readMetadataSet(ReadContext& context, ReadTree::NodeId node,
                                       const MetaMetadata::MetaMetadataSet& entry) {
    // firstPreface is asked only when the entry is a Preface, so sets of other kinds never reach
    // it.
    if (entry.property(MetaMetadata::PropertyNames::XMLTagName) == L"Preface" &&
        !context.firstPreface()) {
        // The visitor opens its own scope for this set only later, so the problem needs one here
        // to be reported against the set.
        const ReadContext::SetScope scope(context, node);
        context.problem(node, L"a second Preface set; a document holds one");
    }
    Metadata::MetadataSet* justCreatedSet = context.partition().createMetadataSet(entry.key());
    TESSEL_ASSERT(justCreatedSet != nullptr);
    FromXMLMetadataSetVisitor visitor(node, context);
    justCreatedSet->accept(visitor);
    return justCreatedSet;
}

} // namespace Tessel::XMLBuilder

namespace Tessel {

namespace {

using XMLBuilder::ReadContext;
using XMLBuilder::ReadTree;

// Gives null for an element with an unknown attribute, so callers must allow for it.
const MetaMetadata::MetaElement* metaElementOf(const Metadata::Element& element) {
    FromXMLMetaAttributeVisitor visitor;
    element.metaAttribute()->accept(visitor);
    return visitor.getMetaElement();
}

// A described element of a set with its dictionary attribute.
struct Described {
    Metadata::Element* element;
    const MetaMetadata::MetaElement* metaElement;
    // Set once an attribute or a child has supplied the property. A later child is then a repeat,
    // and the check for required properties passes over the entry.
    bool read;
};

} // namespace

FromXMLMetadataSetVisitor::FromXMLMetadataSetVisitor(ReadTree::NodeId node, ReadContext& context)
    : node_(node), context_(context) {
}

FromXMLMetadataSetVisitor::~FromXMLMetadataSetVisitor() = default;

void FromXMLMetadataSetVisitor::visit(Metadata::MetadataSet& set) {
    using MetaMetadata::PropertyNames::XMLTagName;
    const ReadTree& tree = context_.tree();
    const ReadContext::SetScope scope(context_, node_);
    context_.use(node_);

    // A snapshot taken before anything is read: extension elements added to the set later are not
    // in it and cannot be matched by a child. The vector must not grow after this loop, since find
    // hands out pointers into it.
    std::vector<Described> described;
    described.reserve(set.size());
    for (auto it = set.begin(); it != set.end(); ++it)
        described.push_back(Described{*it, metaElementOf(**it), false});
    // Entries are compared by address, not by name. This relies on the context's dictionary giving
    // out the same objects that the set's own attributes refer to.
    const auto find = [&](const MetaMetadata::MetaElement* metaElement) -> Described* {
        for (Described& entry : described)
            if (entry.metaElement == metaElement)
                return &entry;
        return nullptr;
    };

    for (const ReadTree::Attribute* attribute = tree.attributesBegin(node_);
         attribute != tree.attributesEnd(node_); ++attribute) {
        const ReadTree::Name& name = tree.name(attribute->name);
        // Attributes of other namespaces are passed over without being marked as used.
        if (name.namespaceURI != XMLBuilder::rp210Namespace)
            continue;
        if (name.localName == u"InstanceUID") {
            context_.use(*attribute);
            readInstanceUID(set, *attribute);
            // Counts as read even when the text was unusable and the set kept the InstanceUID it
            // was created with, so that it is not also reported as missing.
            if (Described* entry =
                    find(context_.dictionary()
                             .findMetaElementByName(L"urn:SMPTE:RP210", L"InstanceUID")
                             .get()))
                entry->read = true;
        } else if (name.localName == u"GenerationUID") {
            const Templates::SharedPtr<const MetaMetadata::MetaElement> metaElement =
                context_.dictionary().findMetaElementByName(L"urn:SMPTE:RP210", L"GenerationUID");
            // A set without a GenerationUID element leaves the attribute unmarked and unread.
            if (Described* entry = find(metaElement.get())) {
                context_.use(*attribute);
                entry->read = true;
                try {
                    FromXMLElementVisitor reader(node_, attribute, entry->metaElement, context_);
                    entry->element->accept(reader);
                } catch (const Exceptions::BaseException&) {
                    context_.rethrowAt(node_);
                }
            }
        }
    }

    for (ReadTree::NodeId child = tree.firstChild(node_); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadContext::PropertyScope property(context_, child);
        // The group is handled where it stands among the children, and before the dictionary
        // lookup, because it is a container and not a property.
        if (context_.is(child, XMLBuilder::groupsNamespace, u"ExtensionElements")) {
            context_.use(child);
            readExtensionElements(set, child);
            continue;
        }
        const MetaMetadata::MetaElement* metaElement = context_.elementEntry(child);
        Described* entry = metaElement != nullptr ? find(metaElement) : nullptr;
        // Two cases end here: the dictionary knows the property but this set has no element for
        // it, or the dictionary does not know it at all. Either way the child is skipped without
        // being marked as used.
        if (entry == nullptr) {
            if (metaElement != nullptr)
                context_.problem(child, L"property " + context_.qualifiedName(child) +
                                            L" does not belong in a " +
                                            set.metaMetadataSet()->property(XMLTagName) + L" set");
            else
                context_.problem(child, context_.unknown(L"property", child));
            continue;
        }
        const std::wstring& tag = metaElement->property(XMLTagName);
        // Tested before the check for repeats, so that a child of this name gets this message even
        // when the attribute has already been read.
        if (tag == L"InstanceUID" || tag == L"GenerationUID") {
            context_.problem(child, L"the " + tag + L" is an attribute of the set element");
            continue;
        }
        // The first child wins. If a property is written twice, the second is reported and the
        // value of the first stays.
        if (entry->read) {
            context_.problem(child, L"property " + context_.qualifiedName(child) +
                                        L" given a second time");
            continue;
        }
        // Set before the value is read, so a first child that is empty and leaves the element
        // unchanged still makes the next one a repeat.
        entry->read = true;
        context_.use(child);
        try {
            FromXMLElementVisitor reader(child, nullptr, metaElement, context_);
            entry->element->accept(reader);
        } catch (const Exceptions::BaseException&) {
            context_.rethrowAt(child);
        }
        // Stands outside the try block, so an error raised for an oversized value does not pass
        // through rethrowAt as well.
        checkFitsAnItem(*entry->element, child);
    }

    // A classic read gives no warnings about missing properties.
    if (context_.classic())
        return;
    for (auto attribute = set.metaMetadataSet()->attributeBegin();
         attribute != set.metaMetadataSet()->attributeEnd(); ++attribute) {
        if ((*attribute)->requiredStatus() != MetaMetadata::Required)
            continue;
        const Described* entry = find((*attribute)->metaElement());
        if (entry != nullptr && !entry->read)
            context_.warning(node_, L"required property " +
                                        (*attribute)->metaElement()->property(XMLTagName) +
                                        L" is missing");
    }
}

void FromXMLMetadataSetVisitor::readInstanceUID(Metadata::MetadataSet& set,
                                                const ReadTree::Attribute& uid) {
    // The text is used in two ways: parsed, to check and register it, and unparsed, as what the
    // InstanceUIDs turn into the value the set receives.
    const std::wstring documentUID = context_.wide(context_.tree().textOf(uid.value));
    std::optional<Types::UUID> parsed;
    try {
        parsed = Types::UUID(documentUID, Types::DottedHexadecimal);
    } catch (const Exceptions::InvalidFormat& exception) {
        // A text that is no UUID has three outcomes. When InstanceUIDs are kept, it is a problem
        // and the set is left alone. When they are not kept, it is a problem outside a classic
        // read and passes silently in a classic one, and in both cases the text still goes to
        // setInstanceUID below.
        if (context_.instanceUIDs().keepsInstanceUIDs() || !context_.classic())
            context_.problem(node_, exception.message());
        if (context_.instanceUIDs().keepsInstanceUIDs())
            return; // the set keeps the InstanceUID it was created with
    }
    // The set is registered under the UUID written in the document, which may differ from the one
    // assigned below.
    if (parsed && !context_.classic())
        context_.registerSet(node_, *set.metaMetadataSet(), *parsed);
    const Types::UUID assigned =
        context_.instanceUIDs().setInstanceUID(documentUID, set.instanceUID());
    // The assigned value is written into the element tagged InstanceUID, and the search stops
    // there.
    for (auto it = set.begin(); it != set.end(); ++it) {
        const MetaMetadata::MetaElement* metaElement = metaElementOf(**it);
        if (metaElement != nullptr &&
            metaElement->property(MetaMetadata::PropertyNames::XMLTagName) == L"InstanceUID") {
            XMLBuilder::setNewInstanceUIDIntoSimpleElement(
                assigned.toString(Types::DottedHexadecimal), *it);
            return;
        }
    }
}

void FromXMLMetadataSetVisitor::readExtensionElements(Metadata::MetadataSet& set,
                                                      ReadTree::NodeId group) {
    const ReadTree& tree = context_.tree();
    for (ReadTree::NodeId child = tree.firstChild(group); child != ReadTree::none;
         child = tree.nextSibling(child)) {
        const ReadContext::PropertyScope property(context_, child);
        // Marked before reading, so the child counts as used even if its value then fails.
        context_.use(child);
        try {
            readExtensionElement(set, child);
        } catch (const Exceptions::BaseException&) {
            context_.rethrowAt(child);
        }
    }
}

void FromXMLMetadataSetVisitor::readExtensionElement(Metadata::MetadataSet& set,
                                                     ReadTree::NodeId node) {
    const ReadTree& tree = context_.tree();
    // A property the dictionary knows is added as a misplaced one and read with its proper data
    // type. No local tag has to be worked out for it.
    if (const MetaMetadata::MetaElement* metaElement = context_.elementEntry(node)) {
        // The attribute needs a shared pointer, while elementEntry gives a plain one, so the entry
        // is fetched again by its label.
        const Templates::SharedPtr<const MetaMetadata::MetaElement> shared =
            context_.dictionary().findMetaElement(metaElement->universalLabel());
        const Metadata::Element::MetaAttributePointer misplaced(
            new MetaMetadata::MisplacedAttribute(shared));
        Metadata::Element* element = set.createInvalidElement(misplaced);
        FromXMLElementVisitor reader(node, nullptr, metaElement, context_);
        element->accept(reader);
        checkFitsAnItem(*element, node);
        return;
    }

    // A missing attribute and an empty one both give an empty text, and the tests below treat them
    // alike.
    const auto attributeText = [&](std::u16string_view localName) {
        const ReadTree::Attribute* attribute =
            tree.findAttribute(node, XMLBuilder::groupsNamespace, localName);
        if (attribute == nullptr)
            return std::wstring();
        context_.use(*attribute);
        return context_.wide(tree.textOf(attribute->value));
    };
    Metadata::PartitionDictionary& primer = context_.partition().partitionDictionary();
    std::wstring localTagText = attributeText(u"StaticLocalTag");
    const std::wstring ul = attributeText(u"UniversalLabel");
    // A dynamic tag that the file's primer did not map: kept, and never generated for
    // another label.
    const std::wstring unmappedTagText = attributeText(u"LocalTag");
    // LocalTag counts only when neither of the others is given. With a UniversalLabel present it
    // is ignored, and the primer supplies the tag.
    if (localTagText.empty() && ul.empty() && !unmappedTagText.empty()) {
        localTagText = unmappedTagText;
        primer.reserveTag(Types::LocalTag(localTagText, Types::DottedHexadecimal));
    }
    if (localTagText.empty()) {
        // Refusing throws in either kind of read, so the label is not empty when the primer is
        // asked for a tag.
        if (ul.empty())
            context_.refuse(
                node,
                L"unknown property " + context_.qualifiedName(node) +
                    L" carries neither groups:StaticLocalTag nor "
                    L"groups:UniversalLabel, so it cannot be given a local tag",
                [] { throw Exceptions::Assertion(L"!ul.empty ()", __FILE__, __LINE__); });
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
    // Without a dictionary element the value is read as the Unknown type.
    FromXMLElementVisitor reader(node, nullptr, nullptr, context_);
    element->accept(reader);
    checkFitsAnItem(*element, node);
}

void FromXMLMetadataSetVisitor::checkFitsAnItem(Metadata::Element& element, ReadTree::NodeId node) {
    // A local set item's length is a 16-bit number.
    constexpr std::size_t largestItemValue = std::numeric_limits<std::uint16_t>::max();
    // Null is tested first, so the size is asked only of an element that has a value.
    if (element.isNull() || context_.classic())
        return;
    const std::size_t size = element.valueSize();
    if (size <= largestItemValue)
        return;
    // Cleared before the problem is reported, so the value is gone even if reporting throws. A
    // value of 65535 bytes stays, one of 65536 is dropped.
    element.clear();
    context_.problem(node, L"a value of " + std::to_wstring(size) +
                               L" bytes, more than the 65535 a local set item holds");
}

} // namespace Tessel
