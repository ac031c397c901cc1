/*
 * Turns a type identifier and KLV bytes into an object of the matching value class, handed back
 * through its base class. decodeValue wraps a block of memory in a data source and passes it to
 * readValue, whose switch picks the class; the constructor of that class then checks the size and
 * reads the bytes. makeCollection covers the other case, a collection that starts empty and needs
 * only the size of its items. A new readable type needs its header and a case here, besides its
 * slot in the visitors.
 */
#include "Tessel/Types/ValueCodec.h"

#include "Tessel/DataIO/Memory/MemoryDataSource.h"
#include "Tessel/Exceptions.h"
#include "Tessel/Types/Array.h"
#include "Tessel/Types/Batch.h"
#include "Tessel/Types/Boolean.h"
#include "Tessel/Types/DataStream.h"
#include "Tessel/Types/DataValue.h"
#include "Tessel/Types/ISO7String.h"
#include "Tessel/Types/Int16.h"
#include "Tessel/Types/Int32.h"
#include "Tessel/Types/Int64.h"
#include "Tessel/Types/Int8.h"
#include "Tessel/Types/J2KCodingStyleDefault.h"
#include "Tessel/Types/J2KPictureComponent.h"
#include "Tessel/Types/J2KQuantisationDefault.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/LocalTag.h"
#include "Tessel/Types/Orientation.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/ProductVersion.h"
#include "Tessel/Types/RGBALayout.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/SignalStandard.h"
#include "Tessel/Types/StrongReference.h"
#include "Tessel/Types/Timestamp.h"
#include "Tessel/Types/UInt16.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UInt64.h"
#include "Tessel/Types/UInt8.h"
#include "Tessel/Types/UMID32.h"
#include "Tessel/Types/UMID64.h"
#include "Tessel/Types/UTF16.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UUID.h"
#include "Tessel/Types/UniversalLabel.h"
#include "Tessel/Types/Unknown.h"
#include "Tessel/Types/VersionType.h"
#include "Tessel/Types/WeakReference.h"

namespace Tessel::Types {

namespace {

// Works for any class with a public (source, size) constructor, such as the one ValueType
// supplies. The new object is returned as a pointer to the base class, so callers find its real
// type through identifier() or accept().
template <typename V>
std::unique_ptr<SimpleDataType> read(DataIO::DataSource& source, std::size_t size) {
    return std::make_unique<V>(source, size);
}

} // namespace

std::unique_ptr<SimpleDataType> readValue(Identifiers::Identifier type,
                                          Identifiers::Identifier itemType,
                                          DataIO::DataSource& source, std::size_t size) {
    namespace Id = Identifiers;
    // There is no default label: a number without a case leaves the switch and reaches the throw
    // at the end.
    switch (type) {
    case Id::Array:
        // Array and Batch bypass the read helper because their constructors also take the item
        // type.
        return std::make_unique<Array>(source, size, itemType);
    case Id::Batch:
        return std::make_unique<Batch>(source, size, itemType);
    case Id::Boolean:
        return read<Boolean>(source, size);
    case Id::DataStream:
        return read<DataStream>(source, size);
    case Id::Int16:
        return read<Int16>(source, size);
    case Id::Int32:
        return read<Int32>(source, size);
    case Id::Int64:
        return read<Int64>(source, size);
    case Id::Int8:
        return read<Int8>(source, size);
    case Id::ISO7String:
        return read<ISO7String>(source, size);
    case Id::LocalTag:
        return read<LocalTag>(source, size);
    case Id::Length:
        return read<Length>(source, size);
    case Id::Position:
        return read<Position>(source, size);
    case Id::ProductVersion:
        return read<ProductVersion>(source, size);
    case Id::Rational:
        return read<Rational>(source, size);
    // Timestamp accepts exactly 8 bytes; the check sits in its constructor, not here.
    case Id::Timestamp:
        return read<Timestamp>(source, size);
    case Id::UInt16:
        return read<UInt16>(source, size);
    case Id::UInt32:
        return read<UInt32>(source, size);
    case Id::UInt64:
        return read<UInt64>(source, size);
    case Id::UInt8:
        return read<UInt8>(source, size);
    // The two UMID forms share one template and differ in byte count, 32 or 64, and in identifier.
    case Id::UMID32:
        return read<UMID32>(source, size);
    case Id::UMID64:
        return read<UMID64>(source, size);
    // A label and a UUID both take 16 bytes, so the size cannot tell them apart; only the
    // identifier selects the class.
    case Id::UniversalLabel:
        return read<UniversalLabel>(source, size);
    case Id::Unknown:
        return read<Unknown>(source, size);
    // UTF16 takes exactly one code unit of 2 bytes, whereas UTF16String below takes any even
    // count, 0 included.
    case Id::UTF16:
        return read<UTF16>(source, size);
    case Id::UTF16String:
        return read<UTF16String>(source, size);
    case Id::UUID:
        return read<UUID>(source, size);
    case Id::VersionType:
        return read<VersionType>(source, size);
    // Only the bytes are read here; nothing in this function looks up the target, so resolving a
    // reference is a separate step for the caller.
    case Id::StrongReference:
        return read<StrongReference>(source, size);
    case Id::WeakReference:
        return read<WeakReference>(source, size);
    case Id::Orientation:
        return read<Orientation>(source, size);
    case Id::RGBALayout:
        return read<RGBALayout>(source, size);
    case Id::SignalStandard:
        return read<SignalStandard>(source, size);
    case Id::DataValue:
        return read<DataValue>(source, size);
    case Id::J2KPictureComponent:
        return read<J2KPictureComponent>(source, size);
    case Id::J2KCodingStyleDefault:
        return read<J2KCodingStyleDefault>(source, size);
    case Id::J2KQuantisationDefault:
        return read<J2KQuantisationDefault>(source, size);
    }
    // Reached before anything is read from the source. The cast makes the message show the plain
    // number.
    TESSEL_THROW(Exceptions::InvalidFormat,
                 L"no value type has identifier " << static_cast<std::uint32_t>(type));
}

std::unique_ptr<SimpleDataType> decodeValue(Identifiers::Identifier type,
                                            Identifiers::Identifier itemType,
                                            const std::uint8_t* bytes, std::size_t size) {
    DataIO::Memory::MemoryDataSource source(bytes, size);
    // The source and the value get the same size, so the value is expected to span the whole
    // block.
    return readValue(type, itemType, source, size);
}

std::unique_ptr<Collection> makeCollection(Identifiers::Identifier type,
                                           Identifiers::Identifier itemType) {
    // For Timestamp items this is 8. It is worked out before the collection type is checked, so
    // the item type is looked up even when the call ends in the throw below.
    const auto itemSize = static_cast<std::uint32_t>(Identifiers::typeSize(itemType));
    if (type == Identifiers::Array)
        return std::make_unique<Array>(itemSize);
    if (type == Identifiers::Batch)
        return std::make_unique<Batch>(itemSize);
    TESSEL_THROW(Exceptions::InvalidFormat,
                 L"type " << static_cast<std::uint32_t>(type) << L" is not a collection type");
}

} // namespace Tessel::Types
