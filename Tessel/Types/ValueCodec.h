#pragma once

// Values from their KLV bytes, by type identifier, and empty collections.

#include "Tessel/Types/Collection.h"
#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/SimpleDataType.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tessel::DataIO {
class DataSource;
} // namespace Tessel::DataIO

namespace Tessel::Types {

// Reads a value of `type` from the next `size` bytes of `source`; `itemType` is the type
// of the items of an Array or Batch and ignored otherwise. References come back
// unverified. Throws Exceptions::InvalidFormat "no value type has identifier N" for a
// number that names no readable type (0, 12, 31, 32, above 39), and
// Exceptions::InvalidLength when `size` does not fit the type or the source holds fewer
// bytes (checked before anything is allocated).
std::unique_ptr<SimpleDataType> readValue(Identifiers::Identifier type,
                                          Identifiers::Identifier itemType,
                                          DataIO::DataSource& source, std::size_t size);

// readValue over the `size` bytes at `bytes` (which may be null when `size` is 0).
std::unique_ptr<SimpleDataType> decodeValue(Identifiers::Identifier type,
                                            Identifiers::Identifier itemType,
                                            const std::uint8_t* bytes, std::size_t size);

// An empty Array or Batch (by `type`) whose item size is the fixed size of `itemType`, or
// 0 (taken from the first item) for items of variable size. Throws
// Exceptions::InvalidFormat "type N is not a collection type" for another `type`.
std::unique_ptr<Collection> makeCollection(Identifiers::Identifier type,
                                           Identifiers::Identifier itemType);

} // namespace Tessel::Types
