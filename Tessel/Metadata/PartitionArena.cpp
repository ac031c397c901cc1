#include "Tessel/Metadata/PartitionArena.h"

namespace Tessel::Metadata {

namespace {

constexpr std::size_t blockSize = std::size_t{64} * 1024;

} // namespace

void* PartitionArena::allocate(std::size_t bytes) {
    bytes = (bytes + alignment - 1) / alignment * alignment;
    if (bytes > left_) {
        // An object larger than a quarter block gets a block of its own, so that the
        // rest of the current block is not wasted.
        const std::size_t size = bytes > blockSize / 4 ? bytes : blockSize;
        blocks_.reserve(blocks_.size() + 1);
        auto* block = static_cast<unsigned char*>(Platform::malloc_alloc::allocate(size));
        blocks_.emplace_back(block);
        if (size != blockSize)
            return block;
        next_ = block;
        left_ = blockSize;
    }
    void* place = next_;
    next_ += bytes;
    left_ -= bytes;
    return place;
}

} // namespace Tessel::Metadata
