#pragma once

// One property definition of the dictionary: a universal label, the data type of its
// values, its static local tag if it has one, and its XML names as properties.

#include "Tessel/MetaMetadata/PropertyMap.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/UniversalLabel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel::MetaMetadata {

class MetaElement {
public:
    // `staticLocalTag` 0 means the element has none (its tag is assigned per file).
    MetaElement(const Types::UniversalLabel& universalLabel,
                Types::Identifiers::Identifier dataType, std::uint16_t staticLocalTag,
                PropertyMap properties);
    virtual ~MetaElement();

    MetaElement(const MetaElement&) = delete;
    MetaElement& operator=(const MetaElement&) = delete;

    // The label as the dictionary data gives it (registry version byte included).
    const Types::UniversalLabel& universalLabel() const noexcept { return universalLabel_; }
    // The value type; Identifiers::Array or Identifiers::Batch for a MetaCollectionElement.
    Types::Identifiers::Identifier dataType() const noexcept { return dataType_; }
    // The static local tag, 0 when there is none.
    std::uint16_t staticLocalTag() const noexcept { return staticLocalTag_; }

    // "XMLTagName", "XMLDefaultPrefix", "XMLNamespaceURI" and any further property of
    // the definition; an empty text for an absent one.
    const std::wstring& property(std::wstring_view name) const {
        return properties_.property(name);
    }
    const PropertyMap& properties() const noexcept { return properties_; }

    // True when both define the same element: same label (version byte ignored), type,
    // item type, static tag and properties.
    bool sameDefinition(const MetaElement& other) const;

private:
    // The item type of a collection; Unknown for a single value.
    virtual Types::Identifiers::Identifier itemType() const noexcept;

    Types::UniversalLabel universalLabel_;
    Types::Identifiers::Identifier dataType_;
    std::uint16_t staticLocalTag_;
    PropertyMap properties_;
};

} // namespace Tessel::MetaMetadata
