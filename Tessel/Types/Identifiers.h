#pragma once

// Numeric identifiers of the simple data types, as the dictionary and the XML reader
// name them.

#include <cstddef>
#include <cstdint>

namespace Tessel::Types::Identifiers {

enum Identifier : std::uint32_t {
    Array = 1,
    Boolean = 2,
    DataStream = 3,
    Batch = 4,
    Int16 = 5,
    Int32 = 6,
    Int64 = 7,
    Int8 = 8,
    ISO7String = 9,
    LocalTag = 10,
    Length = 11,
    Position = 13,
    ProductVersion = 14,
    Rational = 15,
    Timestamp = 16,
    UInt16 = 17,
    UInt32 = 18,
    UInt64 = 19,
    UInt8 = 20,
    UMID32 = 21,
    UMID64 = 22,
    UniversalLabel = 23,
    Unknown = 24,
    UTF16 = 25,
    UTF16String = 26,
    UUID = 27,
    VersionType = 28,
    StrongReference = 29,
    WeakReference = 30,
    Orientation = 33,
    RGBALayout = 34,
    SignalStandard = 35,
    DataValue = 36,
    J2KPictureComponent = 37,
    J2KCodingStyleDefault = 38,
    J2KQuantisationDefault = 39,
};

// The fixed byte size of a value of the type in KLV; 0 for types of variable size
// (strings, byte buffers, arrays, batches, the JPEG 2000 marker types) and for
// numbers that name no type.
std::size_t typeSize(std::uint32_t identifier) noexcept;

// The type's name as the enumeration spells it ("UInt8", "UUID"...), for messages;
// "unknown type" for numbers that name no type.
const wchar_t* typeName(std::uint32_t identifier) noexcept;

} // namespace Tessel::Types::Identifiers
