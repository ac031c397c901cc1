/*
 * Keeps one entry per dictionary attribute object and hands out references to it, so that elements
 * can share it by pointer. entryFor finds an attribute by its address and classifies it on first
 * use; entriesOf does so for a whole set definition and remembers the resulting list. Entries are
 * not removed, and the shared pointers stored with them keep the keyed objects alive, so an
 * address used as a key cannot pass to another object.
 */
#include "Tessel/Metadata/ElementAttributes.h"

#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/MetaMetadataSet.h"
#include "Tessel/MetaMetadata/MisplacedAttribute.h"
#include "Tessel/MetaMetadata/UnknownAttribute.h"

namespace Tessel::Metadata {

const ElementAttribute& ElementAttributes::entryFor(Element::MetaAttributePointer attribute) {
    const MetaMetadata::AbstractMetaAttribute& abstract = *attribute;
    if (const auto found = byAttribute_.find(&abstract); found != byAttribute_.end())
        return *found->second;
    const MetaMetadata::MetaElement* metaElement = nullptr;
    std::uint16_t unknownLocalTag = 0;
    // An attribute of none of the three kinds makes the reference cast throw std::bad_cast before
    // anything is stored.
    if (const auto* regular = dynamic_cast<const MetaMetadata::MetaAttribute*>(&abstract))
        metaElement = regular->metaElement();
    else if (const auto* misplaced =
                 dynamic_cast<const MetaMetadata::MisplacedAttribute*>(&abstract))
        metaElement = misplaced->metaElement();
    else
        unknownLocalTag =
            dynamic_cast<const MetaMetadata::UnknownAttribute&>(abstract).localTag().value();
    // `attribute` is moved from here, but `abstract` stays valid because the entry now owns the
    // object.
    entries_.push_back({std::move(attribute), metaElement, unknownLocalTag});
    byAttribute_.emplace(&abstract, &entries_.back());
    return entries_.back();
}

const std::vector<const ElementAttribute*>&
ElementAttributes::entriesOf(const MetaMetadataSetPointer& set) {
    const MetaMetadata::MetaMetadataSet& definition = *set;
    if (const auto found = bySet_.find(&definition); found != bySet_.end())
        return found->second.entries;
    std::vector<const ElementAttribute*> entries;
    entries.reserve(definition.attributeCount());
    for (auto attribute = definition.attributeBegin(); attribute != definition.attributeEnd();
         ++attribute)
        entries.push_back(&entryFor(Element::MetaAttributePointer(*attribute)));
    return bySet_.emplace(&definition, SetEntries{set, std::move(entries)}).first->second.entries;
}

} // namespace Tessel::Metadata
