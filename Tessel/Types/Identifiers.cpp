/*
 * Two lookup tables keyed by a raw type number: one gives the byte size in KLV, the other a name
 * for messages. They share no state, and a number without a case falls to the default instead of
 * failing. A new enumerator therefore needs its own case here, or it is treated as variable in
 * size and unnamed.
 */
#include "Tessel/Types/Identifiers.h"

namespace Tessel::Types::Identifiers {

// A result of 0 does not tell a variable size from an unknown number: ISO7String (9) and the
// unassigned 12 both give 0.
std::size_t typeSize(std::uint32_t identifier) noexcept {
    switch (identifier) {
    case Boolean:
    case Int8:
    case UInt8:
    case Orientation:
    case SignalStandard:
        return 1;
    case Int16:
    case UInt16:
    case LocalTag:
    case UTF16:
    case VersionType:
        return 2;
    // Three single bytes: sSizi, xRSizi and yRSizi.
    case J2KPictureComponent:
        return 3;
    case Int32:
    case UInt32:
        return 4;
    case Int64:
    case UInt64:
    case Length:
    case Position:
    // Two 32-bit integers, 4 + 4 bytes.
    case Rational:
    case Timestamp:
        return 8;
    // Five 16-bit numbers, 5 * 2 bytes.
    case ProductVersion:
        return 10;
    case UUID:
    case UniversalLabel:
    // Both reference types are stored as the UUID of their target, hence the same size as UUID.
    case StrongReference:
    case WeakReference:
    // Eight components of a code byte and a depth byte, 8 * 2 bytes.
    case RGBALayout:
        return 16;
    case UMID32:
        return 32;
    case UMID64:
        return 64;
    default:
        return 0;
    }
}

// Returns string literals, so the pointer stays valid for the whole run, must not be freed and is
// not null even for an unknown number.
const wchar_t* typeName(std::uint32_t identifier) noexcept {
    switch (identifier) {
    case Array:
        return L"Array";
    case Boolean:
        return L"Boolean";
    case DataStream:
        return L"DataStream";
    case Batch:
        return L"Batch";
    case Int16:
        return L"Int16";
    case Int32:
        return L"Int32";
    case Int64:
        return L"Int64";
    case Int8:
        return L"Int8";
    case ISO7String:
        return L"ISO7String";
    case LocalTag:
        return L"LocalTag";
    case Length:
        return L"Length";
    case Position:
        return L"Position";
    case ProductVersion:
        return L"ProductVersion";
    case Rational:
        return L"Rational";
    case Timestamp:
        return L"Timestamp";
    case UInt16:
        return L"UInt16";
    case UInt32:
        return L"UInt32";
    case UInt64:
        return L"UInt64";
    case UInt8:
        return L"UInt8";
    case UMID32:
        return L"UMID32";
    case UMID64:
        return L"UMID64";
    case UniversalLabel:
        return L"UniversalLabel";
    // Unknown is an enumerator of its own (24), distinct from the "unknown type" given for numbers
    // such as 12.
    case Unknown:
        return L"Unknown";
    case UTF16:
        return L"UTF16";
    case UTF16String:
        return L"UTF16String";
    case UUID:
        return L"UUID";
    case VersionType:
        return L"VersionType";
    case StrongReference:
        return L"StrongReference";
    case WeakReference:
        return L"WeakReference";
    case Orientation:
        return L"Orientation";
    case RGBALayout:
        return L"RGBALayout";
    case SignalStandard:
        return L"SignalStandard";
    case DataValue:
        return L"DataValue";
    case J2KPictureComponent:
        return L"J2KPictureComponent";
    case J2KCodingStyleDefault:
        return L"J2KCodingStyleDefault";
    case J2KQuantisationDefault:
        return L"J2KQuantisationDefault";
    default:
        return L"unknown type";
    }
}

} // namespace Tessel::Types::Identifiers
