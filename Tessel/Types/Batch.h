#pragma once

// An unordered collection of values (a set in the KLV sense); kept in the order given.

#include "Tessel/Types/Collection.h"

namespace Tessel::Types {

class Batch : public ValueType<Batch, Collection, Identifiers::Batch> {
public:
    using ValueType::ValueType;
    // Reads the KLV form, each item a value of `itemType`; fails as Collection's reading
    // constructor does.
    Batch(DataIO::DataSource& source, std::size_t size, Identifiers::Identifier itemType)
        : ValueType(source, size, Identifiers::Batch, itemType) {}
    // Items need their type: use the constructor above.
    Batch(DataIO::DataSource& source, std::size_t size) = delete;
};

} // namespace Tessel::Types
