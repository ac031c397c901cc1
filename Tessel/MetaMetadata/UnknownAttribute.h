#pragma once

// An element identified only by its local tag: the dictionary knows no element for it.

#include "Tessel/MetaMetadata/AbstractMetaAttribute.h"
#include "Tessel/Types/LocalTag.h"

namespace Tessel::MetaMetadata {

class UnknownAttribute : public AbstractMetaAttribute {
public:
    // Why the element is unknown.
    enum Reason : unsigned int {
        // The tag's label is not in the dictionary (or the element was read from XML,
        // where only its tag or label is known).
        LabelNotInDictionary = 0,
        // The file's primer maps the tag to no label.
        TagNotInPrimer = 1,
        // The dictionary's type for the tag's label has a fixed size, and the file's
        // value has another (it is kept as raw bytes).
        ValueSizeNotOfType = 2,
        // The file's value does not decode as the dictionary's type (an array whose
        // header does not match its length, for one) or holds a text that no text
        // document can carry (it is kept as raw bytes).
        ValueNotDecodable = 3,
    };

    UnknownAttribute(const Types::LocalTag& localTag, unsigned int reason);

    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    const Types::LocalTag& localTag() const noexcept { return localTag_; }
    // One of Reason's values (other values are kept as given).
    unsigned int reason() const noexcept { return reason_; }

private:
    Types::LocalTag localTag_;
    unsigned int reason_;
};

} // namespace Tessel::MetaMetadata
