/*
 * Forwards to the C heap, asking for one byte when given zero, because malloc(0) may return null
 * without having failed.
 */
#include "Tessel/Platform.h"

#include <cstdlib>

namespace Tessel::Platform {

void* malloc_alloc::allocate(std::size_t bytes) {
    void* pointer = std::malloc(bytes == 0 ? 1 : bytes);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

void malloc_alloc::deallocate(void* pointer) noexcept { std::free(pointer); }

} // namespace Tessel::Platform
