/*
 * Length checks shared by the value constructors, which call them before reading so that a bad
 * size is reported by type name and consumes no bytes.
 */
#include "Tessel/Types/ValueType.h"

#include "Tessel/Exceptions.h"

namespace Tessel::Types {

void requireFixedSize(Identifiers::Identifier type, std::size_t size) {
    // Meant for types with one fixed size, since the comparison is exact.
    const std::size_t expected = Identifiers::typeSize(type);
    if (size != expected)
        TESSEL_THROW(Exceptions::InvalidLength, L"a " << Identifiers::typeName(type)
                                                      << L" value takes " << expected
                                                      << L" bytes, not " << size);
}

void requireMinimumSize(Identifiers::Identifier type, std::size_t minimum, std::size_t size) {
    // A size equal to the minimum passes.
    if (size < minimum)
        TESSEL_THROW(Exceptions::InvalidLength, L"a " << Identifiers::typeName(type)
                                                      << L" value takes at least " << minimum
                                                      << L" bytes, not " << size);
}

} // namespace Tessel::Types
