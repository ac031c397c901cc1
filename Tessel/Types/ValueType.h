#pragma once

// What every concrete value type adds to its family: double dispatch to its own visitor
// slot, its identifier and a copy of its own type. A concrete type is declared as
//   class UInt8 : public ValueType<UInt8, IntegerValue<std::uint8_t>, Identifiers::UInt8>
// and inherits the constructors of its family; a type of its own family derives as
//   class Boolean : public ValueType<Boolean, SimpleDataType, Identifiers::Boolean>
// and declares its constructors itself. Each family has a protected constructor
// (DataIO::DataSource&, size, Identifiers::Identifier) that reads the KLV form of `size`
// bytes, the identifier naming the type in messages; ValueType makes it public as
// (DataIO::DataSource&, size).

#include "Tessel/Types/Identifiers.h"
#include "Tessel/Types/SimpleDataType.h"
#include "Tessel/Types/Visitors/Visitor.h"

#include <cstddef>
#include <memory>

namespace Tessel::DataIO {
class DataSource;
} // namespace Tessel::DataIO

namespace Tessel::Types {

// Throws Exceptions::InvalidLength "a <type> value takes N bytes, not M" unless `size`
// is the fixed KLV size of `type`.
void requireFixedSize(Identifiers::Identifier type, std::size_t size);

// Throws Exceptions::InvalidLength "a <type> value takes at least N bytes, not M" when
// `size` is below `minimum`.
void requireMinimumSize(Identifiers::Identifier type, std::size_t minimum, std::size_t size);

template <typename Self, typename Base, Identifiers::Identifier typeIdentifier>
class ValueType : public Base {
public:
    using Base::Base;
    ValueType() = default;

    // Reads the KLV form of `size` bytes. Throws Exceptions::InvalidLength when the size
    // does not fit the type or the source holds fewer bytes.
    ValueType(DataIO::DataSource& source, std::size_t size) : Base(source, size, typeIdentifier) {}

    static constexpr Identifiers::Identifier staticIdentifier = typeIdentifier;

    void accept(Visitors::Visitor& visitor) const override {
        visitor.visit(static_cast<const Self&>(*this));
    }
    Identifiers::Identifier identifier() const override { return typeIdentifier; }
    std::unique_ptr<SimpleDataType> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace Tessel::Types
