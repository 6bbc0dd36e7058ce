/*
 * Counts heap use for the whole program by replacing the global allocation operators and SDL's
 * memory functions. Both paths still end in the C heap, adding to one of two relaxed atomic totals
 * on the way. The totals only grow, so a caller measures a stretch of work by subtracting two
 * readings.
 */
#include "bench/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <SDL_stdinc.h>

namespace {
std::atomic<long> allocations{0};
std::atomic<long> sdlBytes{0};

void* SdlMalloc(size_t size) {
    sdlBytes.fetch_add(long(size), std::memory_order_relaxed);
    return std::malloc(size);
}
void* SdlCalloc(size_t count, size_t size) {
    sdlBytes.fetch_add(long(count * size), std::memory_order_relaxed);
    return std::calloc(count, size);
}
// Adds the whole new size, not the growth: a block grown from 100 to 150 bytes adds 150.
void* SdlRealloc(void* p, size_t size) {
    sdlBytes.fetch_add(long(size), std::memory_order_relaxed);
    return std::realloc(p, size);
}
// Before main, so before SDL allocates anything.
const bool sdlCounted = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, std::free) == 0;

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

long AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }
// Gives -1 if SDL refused the replacement functions.
long SdlBytesSoFar() { return sdlCounted ? sdlBytes.load(std::memory_order_relaxed) : -1; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
