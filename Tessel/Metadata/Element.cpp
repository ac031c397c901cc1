/*
 * Answers what an element is from the attribute entry it points to: its data type, label, name and
 * the local tag it is written under. The queries turn on whether that entry has a dictionary
 * element; without one, the local tag read with the element is its identity and the partition's
 * dictionary is asked for a label. An element stores plain pointers to its set and its entry, owns
 * neither, and reaches the partition through the set. localTag can add entries to the dictionary
 * it is given, while registeredLocalTag only looks tags up.
 */
#include "Tessel/Metadata/Element.h"

#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Metadata/ElementAttributes.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UniversalLabel.h"

#include <iomanip>
#include <sstream>

namespace Tessel::Metadata {

// Elements are constructed in memory from the partition's arena, so the type must not need a
// stricter alignment than the arena provides.
static_assert(alignof(Element) <= PartitionArena::alignment);

Element::Element(ElementDescription description)
    : set_(description.set_), attribute_(description.attribute_) {
}

Element::~Element() = default;

const Element::MetaAttributePointer& Element::metaAttribute() const noexcept {
    return attribute_->attribute;
}

const MetaMetadata::MetaElement* Element::metaElement() const noexcept {
    return attribute_->metaElement;
}

Types::Identifiers::Identifier Element::dataType() const noexcept {
    return attribute_->metaElement ? attribute_->metaElement->dataType()
                                   : Types::Identifiers::Unknown;
}

Types::Identifiers::Identifier Element::itemType() const noexcept {
    // The cast yields null both for a null dictionary element and for one that is not a
    // collection, so both cases end in Unknown.
    const auto* collection =
        dynamic_cast<const MetaMetadata::MetaCollectionElement*>(attribute_->metaElement);
    return collection ? collection->dataSubType() : Types::Identifiers::Unknown;
}

Types::UniversalLabel Element::universalLabel() const {
    if (attribute_->metaElement)
        return attribute_->metaElement->universalLabel();
    return set_->partition().partitionDictionary().find(
        Types::LocalTag(attribute_->unknownLocalTag), false);
}

Types::LocalTag Element::localTag(PartitionDictionary& dictionary) const {
    if (attribute_->metaElement)
        return dictionary.findOrGenerate(attribute_->metaElement->universalLabel());
    // Raw bytes keep their tag; the primer learns its label when only the dictionary's
    // static tags give one, so that the written primer resolves every tag used.
    Types::LocalTag tag(attribute_->unknownLocalTag);
    if (!dictionary.findEntry(tag)) {
        const Types::UniversalLabel label = dictionary.find(tag, false);
        // A tag that has no label anywhere is still returned, but no entry is made for it.
        if (!isEmptyLabel(label))
            dictionary.addEntry(tag, label);
    }
    return tag;
}

std::optional<Types::LocalTag>
Element::registeredLocalTag(const PartitionDictionary& dictionary) const {
    if (!attribute_->metaElement)
        return Types::LocalTag(attribute_->unknownLocalTag);
    return dictionary.findTag(attribute_->metaElement->universalLabel());
}

std::wstring Element::name() const {
    if (attribute_->metaElement)
        return attribute_->metaElement->property(L"XMLTagName");
    std::wostringstream text;
    // Four hex digits padded with zeros: tag 10 gives "local tag 000a".
    text << L"local tag " << std::hex << std::setw(4) << std::setfill(L'0')
         << attribute_->unknownLocalTag;
    return text.str();
}

void Element::valueChanged() {
    set_->elementValueChanged(*this);
}

} // namespace Tessel::Metadata
