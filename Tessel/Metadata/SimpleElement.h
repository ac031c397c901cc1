#pragma once

// An element holding one simple value (a number, a text, an identifier, raw bytes...).
// Unknown elements, whose local tag the dictionary does not know, are simple elements
// of the Unknown type.

#include "Tessel/Metadata/SingleValueElement.h"
#include "Tessel/Types/SimpleDataType.h"

#include <memory>

namespace Tessel::Metadata {

class SimpleElement : public SingleValueElement<Types::SimpleDataType> {
public:
    explicit SimpleElement(ElementDescription description);

    // The value, or null.
    const Types::SimpleDataType* value() const noexcept { return held(); }

    // Gives the element `value` and takes it over; a null pointer clears the element.
    // With `checkType`, a value whose identifier() is not the element's dataType() is
    // refused with Exceptions::InvalidFormat "<name>: a value of type T cannot be
    // given to an element of type E" and the element keeps its old value. Giving the
    // set's InstanceUID element a value moves the set in the partition's InstanceUID
    // index at once.
    void set(std::unique_ptr<Types::SimpleDataType> value, bool checkType = true);

    void accept(Visitors::ElementVisitor& visitor) const override;
    void accept(Visitors::NonConstElementVisitor& visitor) override;
    void readValue(const std::uint8_t* bytes, std::size_t size) override;
};

} // namespace Tessel::Metadata
