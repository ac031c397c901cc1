#pragma once

// A property definition whose value is an array (ordered) or a batch (unordered) of
// items of one type.

#include "Tessel/MetaMetadata/MetaElement.h"

namespace Tessel::MetaMetadata {

class MetaCollectionElement : public MetaElement {
public:
    // `collectionType` is Identifiers::Array or Identifiers::Batch; a violation throws
    // Exceptions::Assertion.
    MetaCollectionElement(const Types::UniversalLabel& universalLabel,
                          Types::Identifiers::Identifier collectionType,
                          Types::Identifiers::Identifier dataSubType, std::uint16_t staticLocalTag,
                          PropertyMap properties);

    // The type of every item.
    Types::Identifiers::Identifier dataSubType() const noexcept { return dataSubType_; }

private:
    Types::Identifiers::Identifier itemType() const noexcept override { return dataSubType_; }

    Types::Identifiers::Identifier dataSubType_;
};

} // namespace Tessel::MetaMetadata
