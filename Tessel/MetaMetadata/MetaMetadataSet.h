#pragma once

// One set definition of the dictionary: its key, its XML names as properties, and its
// attributes (inherited ones first) in "SchemaIndex" order.

#include "Tessel/KLV/Key.h"
#include "Tessel/MetaMetadata/MetaAttribute.h"
#include "Tessel/MetaMetadata/PropertyMap.h"
#include "Tessel/MetaMetadata/VersionlessLabel.h"
#include "Tessel/Templates.h"
#include "Tessel/Types/UniversalLabel.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel::MetaMetadata {

class MetaMetadataSet {
public:
    using AttributeList = std::vector<Templates::SharedPtr<const MetaAttribute>>;
    // `*it` is a Templates::SharedPtr<const MetaAttribute>, never null.
    using AttributeIterator = AttributeList::const_iterator;

    // Throws Exceptions::Assertion when an attribute is null or two attributes have the
    // same element label (version byte ignored).
    MetaMetadataSet(const KLV::Key& key, PropertyMap properties, AttributeList attributes);

    MetaMetadataSet(const MetaMetadataSet&) = delete;
    MetaMetadataSet& operator=(const MetaMetadataSet&) = delete;

    // The key as the dictionary data gives it (registry version byte included).
    const KLV::Key& key() const noexcept { return key_; }

    // "XMLTagName", "XMLDefaultPrefix", "XMLNamespaceURI" and any further property of
    // the definition; an empty text for an absent one.
    const std::wstring& property(std::wstring_view name) const {
        return properties_.property(name);
    }
    const PropertyMap& properties() const noexcept { return properties_; }

    AttributeIterator attributeBegin() const noexcept { return attributes_.begin(); }
    AttributeIterator attributeEnd() const noexcept { return attributes_.end(); }
    std::size_t attributeCount() const noexcept { return attributes_.size(); }

    // The attribute whose element has `label` (version byte ignored); null when the set
    // has none.
    Templates::SharedPtr<const MetaAttribute>
    findAttribute(const Types::UniversalLabel& label) const;

    // True when both define the same set: same key (version byte ignored), properties
    // and attributes (same elements, statuses, order).
    bool sameDefinition(const MetaMetadataSet& other) const;

private:
    KLV::Key key_;
    PropertyMap properties_;
    AttributeList attributes_;
    std::map<LabelBytes, std::size_t> attributeIndex_;
};

} // namespace Tessel::MetaMetadata
