#pragma once

// An ordered collection of values.

#include "Tessel/Types/Collection.h"

namespace Tessel::Types {

class Array : public ValueType<Array, Collection, Identifiers::Array> {
public:
    using ValueType::ValueType;
    // Reads the KLV form, each item a value of `itemType`; fails as Collection's reading
    // constructor does.
    Array(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier itemType)
        : ValueType(source, size, Identifiers::Array, itemType) {}
    // Items need their type: use the constructor above.
    Array(DataIO::DataSource& source, std::size_t size) = delete;
};

} // namespace Tessel::Types
