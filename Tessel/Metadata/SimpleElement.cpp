/*
 * Fills one element with a value, either given by a caller or decoded from local-set bytes. Both
 * ways end in set and then replace, which stores the value and calls valueChanged. The accept pair
 * hands the element to a visitor.
 */
#include "Tessel/Metadata/SimpleElement.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Metadata/Visitors/ElementVisitor.h"
#include "Tessel/Metadata/Visitors/NonConstElementVisitor.h"
#include "Tessel/Types/ValueCodec.h"

namespace Tessel::Metadata {

SimpleElement::SimpleElement(ElementDescription description)
    : SingleValueElement(std::move(description)) {
}

void SimpleElement::set(std::unique_ptr<Types::SimpleDataType> value, bool checkType) {
    if (value && checkType && value->identifier() != dataType())
        TESSEL_THROW(Exceptions::InvalidFormat,
                     name() << L": a value of type "
                            << Types::Identifiers::typeName(value->identifier())
                            << L" cannot be given to an element of type "
                            << Types::Identifiers::typeName(dataType()));
    replace(std::move(value));
}

void SimpleElement::accept(Visitors::ElementVisitor& visitor) const {
    visitor.visit(*this);
}

void SimpleElement::accept(Visitors::NonConstElementVisitor& visitor) {
    visitor.visit(*this);
}

// Decoding finishes before set runs, so if it throws, the old value stays. The type check is off:
// the decoded value is stored whatever its identifier.
void SimpleElement::readValue(const std::uint8_t* bytes, std::size_t size) {
    set(Types::decodeValue(dataType(), Types::Identifiers::Unknown, bytes, size), false);
}

} // namespace Tessel::Metadata
