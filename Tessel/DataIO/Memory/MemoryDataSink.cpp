/*
 * Collects written bytes in one vector whose size doubles as the write offset, and either refuses
 * or absorbs writes beyond the capacity, depending on the growth mode.
 */
#include "Tessel/DataIO/Memory/MemoryDataSink.h"

#include "Tessel/Exceptions.h"

#include <algorithm>

namespace Tessel::DataIO::Memory {

MemoryDataSink::MemoryDataSink(std::size_t capacity, Growth growth)
    : capacity_(capacity), growth_(growth) {
    if (growth_ == Growth::Grow)
        bytes_.reserve(capacity_);
}

void MemoryDataSink::write(const std::uint8_t* bytes, std::size_t count) {
    if (count == 0)
        return;
    // The size never exceeds the capacity of a fixed sink, so this subtraction cannot wrap, while
    // adding count to the size could. With capacity 10 and 8 bytes held, a write of 3 exceeds the
    // 2 left and throws before anything is inserted.
    if (growth_ == Growth::Fixed && count > capacity_ - bytes_.size())
        TESSEL_THROW(Exceptions::InvalidLength,
                     L"cannot write " << count << L" bytes at offset " << bytes_.size()
                                      << L": the sink holds at most " << capacity_ << L" bytes");
    if (bytes_.empty() && growth_ == Growth::Fixed)
        bytes_.reserve(capacity_);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

const std::uint8_t* MemoryDataSink::rawBuffer() const noexcept {
    return bytes_.empty() ? nullptr : bytes_.data();
}

std::size_t MemoryDataSink::capacity() const noexcept {
    return growth_ == Growth::Fixed ? capacity_ : std::max(capacity_, bytes_.capacity());
}

std::vector<std::uint8_t> MemoryDataSink::release() noexcept {
    std::vector<std::uint8_t> released;
    // The swap leaves bytes_ without storage, which is why write() reserves again when a fixed
    // sink is empty.
    released.swap(bytes_);
    return released;
}

} // namespace Tessel::DataIO::Memory
