#include "Tessel/Types/Identifiers.h"

namespace Tessel::Types::Identifiers {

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
    case J2KPictureComponent:
        return 3;
    case Int32:
    case UInt32:
        return 4;
    case Int64:
    case UInt64:
    case Length:
    case Position:
    case Rational:
    case Timestamp:
        return 8;
    case ProductVersion:
        return 10;
    case UUID:
    case UniversalLabel:
    case StrongReference:
    case WeakReference:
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

} // namespace Tessel::Types::Identifiers
