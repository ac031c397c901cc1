/*
 * Declares one pure virtual overload of visit per value type. A value's accept, supplied by
 * ValueType, casts itself to its concrete class and calls visit, so overload resolution picks the
 * slot at compile time and the virtual call picks the visitor at run time. A type without an
 * overload here cannot compile its accept unless it converts to another slot's type.
 */
#pragma once

// Double dispatch over the concrete value types: SimpleDataType::accept calls the slot of
// the value's own type. The slots come in a fixed order that every visitor shares.

namespace Tessel::Types {
// Forward declarations are enough for reference parameters. Including the type headers instead
// would form a cycle, because they include ValueType.h, which includes this header.
class Array;
class Batch;
class Boolean;
class DataStream;
class Int16;
class Int32;
class Int64;
class Int8;
class ISO7String;
class Length;
class LocalTag;
class Orientation;
class Position;
class ProductVersion;
class Rational;
class RGBALayout;
class SignalStandard;
class Timestamp;
class UInt16;
class UInt32;
class UInt64;
class UInt8;
class UMID32;
class UMID64;
class UniversalLabel;
class UTF16;
class UTF16String;
class UUID;
class VersionType;
class Unknown;
class WeakReference;
class StrongReference;
class DataValue;
class J2KPictureComponent;
class J2KCodingStyleDefault;
class J2KQuantisationDefault;
} // namespace Tessel::Types

namespace Tessel::Types::Visitors {

// The slots take const references, so a visitor can inspect a value but not change it through
// them.
class Visitor {
public:
    // Allows a concrete visitor to be deleted through a Visitor pointer.
    virtual ~Visitor() = default;

    // Being pure, a new slot makes the compiler flag each concrete visitor that lacks it, so no
    // type is overlooked.
    virtual void visit(const Array& value) = 0;
    virtual void visit(const Batch& value) = 0;
    virtual void visit(const Boolean& value) = 0;
    virtual void visit(const DataStream& value) = 0;
    virtual void visit(const Int16& value) = 0;
    virtual void visit(const Int32& value) = 0;
    virtual void visit(const Int64& value) = 0;
    virtual void visit(const Int8& value) = 0;
    virtual void visit(const ISO7String& value) = 0;
    virtual void visit(const Length& value) = 0;
    virtual void visit(const LocalTag& value) = 0;
    virtual void visit(const Orientation& value) = 0;
    virtual void visit(const Position& value) = 0;
    virtual void visit(const ProductVersion& value) = 0;
    virtual void visit(const Rational& value) = 0;
    virtual void visit(const RGBALayout& value) = 0;
    virtual void visit(const SignalStandard& value) = 0;
    virtual void visit(const Timestamp& value) = 0;
    virtual void visit(const UInt16& value) = 0;
    virtual void visit(const UInt32& value) = 0;
    virtual void visit(const UInt64& value) = 0;
    virtual void visit(const UInt8& value) = 0;
    virtual void visit(const UMID32& value) = 0;
    virtual void visit(const UMID64& value) = 0;
    virtual void visit(const UniversalLabel& value) = 0;
    virtual void visit(const UTF16& value) = 0;
    virtual void visit(const UTF16String& value) = 0;
    virtual void visit(const UUID& value) = 0;
    virtual void visit(const VersionType& value) = 0;
    virtual void visit(const Unknown& value) = 0;
    virtual void visit(const WeakReference& value) = 0;
    virtual void visit(const StrongReference& value) = 0;
    virtual void visit(const DataValue& value) = 0;
    virtual void visit(const J2KPictureComponent& value) = 0;
    virtual void visit(const J2KCodingStyleDefault& value) = 0;
    virtual void visit(const J2KQuantisationDefault& value) = 0;

protected:
    // Protected so that copying works for derived visitors but not through a plain Visitor
    // reference, which would lose the derived part.
    Visitor() = default;
    Visitor(const Visitor&) = default;
    Visitor& operator=(const Visitor&) = default;
};

} // namespace Tessel::Types::Visitors
