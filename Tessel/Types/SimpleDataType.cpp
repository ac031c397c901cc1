/*
 * Compares values of any type through their serialised bytes, so derived types need no comparison
 * of their own.
 */
#include "Tessel/Types/SimpleDataType.h"

#include "Tessel/DataIO/Memory/MemoryDataSink.h"

namespace Tessel::Types {

bool SimpleDataType::equals(const SimpleDataType& other) const {
    if (this == &other)
        return true;
    // Settles differing types or sizes before any buffer is created.
    if (identifier() != other.identifier() || serializedSize() != other.serializedSize())
        return false;
    DataIO::Memory::MemoryDataSink mine(serializedSize());
    DataIO::Memory::MemoryDataSink theirs(serializedSize());
    write(mine);
    other.write(theirs);
    return mine.bytes() == theirs.bytes();
}

} // namespace Tessel::Types
