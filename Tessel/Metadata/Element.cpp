#include "Tessel/Metadata/Element.h"

#include "Tessel/MetaMetadata/MetaCollectionElement.h"
#include "Tessel/MetaMetadata/MetaElement.h"
#include "Tessel/Metadata/EmptyLabel.h"
#include "Tessel/Metadata/MetadataSet.h"
#include "Tessel/Metadata/PartitionDictionary.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/UniversalLabel.h"

#include <iomanip>
#include <sstream>

namespace Tessel::Metadata {

Element::Element(ElementDescription description)
    : set_(description.set_), attribute_(std::move(description.attribute_)),
      metaElement_(description.metaElement_), unknownLocalTag_(description.unknownLocalTag_) {
}

Element::~Element() = default;

Types::Identifiers::Identifier Element::dataType() const noexcept {
    return metaElement_ ? metaElement_->dataType() : Types::Identifiers::Unknown;
}

Types::Identifiers::Identifier Element::itemType() const noexcept {
    const auto* collection = dynamic_cast<const MetaMetadata::MetaCollectionElement*>(metaElement_);
    return collection ? collection->dataSubType() : Types::Identifiers::Unknown;
}

Types::UniversalLabel Element::universalLabel() const {
    if (metaElement_)
        return metaElement_->universalLabel();
    return set_->partition().partitionDictionary().find(Types::LocalTag(unknownLocalTag_), false);
}

Types::LocalTag Element::localTag(PartitionDictionary& dictionary) const {
    if (metaElement_)
        return dictionary.findOrGenerate(metaElement_->universalLabel());
    // Raw bytes keep their tag; the primer learns its label when only the dictionary's
    // static tags give one, so that the written primer resolves every tag used.
    Types::LocalTag tag(unknownLocalTag_);
    if (!dictionary.findEntry(tag)) {
        const Types::UniversalLabel label = dictionary.find(tag, false);
        if (!isEmptyLabel(label))
            dictionary.addEntry(tag, label);
    }
    return tag;
}

std::optional<Types::LocalTag>
Element::registeredLocalTag(const PartitionDictionary& dictionary) const {
    if (!metaElement_)
        return Types::LocalTag(unknownLocalTag_);
    return dictionary.findTag(metaElement_->universalLabel());
}

std::wstring Element::name() const {
    if (metaElement_)
        return metaElement_->property(L"XMLTagName");
    std::wostringstream text;
    text << L"local tag " << std::hex << std::setw(4) << std::setfill(L'0') << unknownLocalTag_;
    return text.str();
}

void Element::valueChanged() {
    set_->elementValueChanged(*this);
}

} // namespace Tessel::Metadata
