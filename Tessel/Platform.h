#pragma once

// Allocation through the C heap, and the platform's text conversion.

#include "Tessel/Utils.h"

#include <cstddef>
#include <new>

namespace Tessel::Platform {

// Allocator over std::malloc/std::free. allocate throws std::bad_alloc when the
// heap is exhausted; a zero-byte request still yields a unique pointer.
struct malloc_alloc {
    static void* allocate(std::size_t bytes);
    static void deallocate(void* pointer) noexcept;
};

// Mixin giving a class plain, array and placement operator new/delete that allocate
// through malloc_alloc. Derive from it to give a class these operators.
class MallocAllocated {
public:
    static void* operator new(std::size_t bytes) { return malloc_alloc::allocate(bytes); }
    static void* operator new[](std::size_t bytes) { return malloc_alloc::allocate(bytes); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void* operator new[](std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* pointer) noexcept { malloc_alloc::deallocate(pointer); }
    static void operator delete[](void* pointer) noexcept { malloc_alloc::deallocate(pointer); }
    static void operator delete(void*, void*) noexcept {}
    static void operator delete[](void*, void*) noexcept {}

protected:
    MallocAllocated() = default;
    ~MallocAllocated() = default;
};

// Wide (UTF-32) to narrow (UTF-8) text; throws Exceptions::InvalidFormat as
// Utils::wstringToString does.
using Utils::wstringToString;

} // namespace Tessel::Platform
