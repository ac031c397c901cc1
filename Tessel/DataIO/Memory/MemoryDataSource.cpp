/*
 * Serves reads from a borrowed byte range by advancing one offset, which stays at or below the
 * count because both read and skip check the remainder before moving.
 */
#include "Tessel/DataIO/Memory/MemoryDataSource.h"

#include "Tessel/Exceptions.h"

#include <cstring>

namespace Tessel::DataIO::Memory {

MemoryDataSource::MemoryDataSource(const std::uint8_t* bytes, std::size_t count) noexcept
    : bytes_(bytes), count_(count) {
}

void MemoryDataSource::read(std::uint8_t* bytes, std::size_t count) {
    if (count > remaining())
        TESSEL_THROW(Exceptions::InvalidLength, L"cannot read " << count << L" bytes at offset "
                                                                << offset_ << L": only "
                                                                << remaining() << L" remain");
    // memcpy must not be given a null pointer even for zero bytes, and an empty source may hold
    // one.
    if (count == 0)
        return;
    std::memcpy(bytes, bytes_ + offset_, count);
    offset_ += count;
}

void MemoryDataSource::skip(std::uint64_t count) {
    if (count > remaining())
        TESSEL_THROW(Exceptions::InvalidLength, L"cannot skip " << count << L" bytes at offset "
                                                                << offset_ << L": only "
                                                                << remaining() << L" remain");
    // The cast loses nothing: count is at most remaining(), which is the difference of two
    // std::size_t values.
    offset_ += static_cast<std::size_t>(count);
}

} // namespace Tessel::DataIO::Memory
