#pragma once

// Memory for the sets and elements of one partition: taken from the C heap in large
// blocks, handed out by bumping a pointer, and given back in one piece when the
// partition goes. A set or element destroyed earlier (rare: an element replaced while
// a file is read) leaves its bytes in the arena until then.

#include "Tessel/Platform.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Tessel::Metadata {

class PartitionArena {
public:
    PartitionArena() = default;
    PartitionArena(const PartitionArena&) = delete;
    PartitionArena& operator=(const PartitionArena&) = delete;

    // The alignment of what allocate gives: enough for the classes the arena holds.
    static constexpr std::size_t alignment = alignof(void*);

    // `bytes` of memory aligned to `alignment`. Throws std::bad_alloc when the heap is
    // exhausted.
    void* allocate(std::size_t bytes);

    // Mixin for the classes the arena holds (aligned to at most `alignment`): they can only be made
    // in an arena
    // (`new (arena) T(...)`), and deleting one runs its destructor but keeps its bytes.
    class Allocated {
    public:
        static void* operator new(std::size_t bytes, PartitionArena& arena) {
            return arena.allocate(bytes);
        }
        static void operator delete(void*, PartitionArena&) noexcept {}
        static void operator delete(void*) noexcept {}
        static void* operator new(std::size_t) = delete;
        static void* operator new[](std::size_t) = delete;

    protected:
        Allocated() = default;
        ~Allocated() = default;
    };

private:
    struct FreeBlock {
        void operator()(unsigned char* block) const noexcept {
            Platform::malloc_alloc::deallocate(block);
        }
    };

    std::vector<std::unique_ptr<unsigned char, FreeBlock>> blocks_;
    unsigned char* next_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace Tessel::Metadata
