/*
 * Replaces the global allocation operators with versions over malloc and free that can count.
 * Every form of new goes through one of two helpers, which report the request to Count() and then
 * take the memory. Count() adds to running totals while the calling thread has counting on, and
 * passes the size to an observer if one is set. Start() and Stop() flip that switch without
 * clearing the totals, so a caller measures a stretch by subtracting two readings.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Each thread has its own switch, which begins off; the totals and the observer below are shared
// by all threads.
thread_local bool t_counting = false;
uint64_t g_allocations = 0;
uint64_t g_bytes = 0;
ry::test::AllocationCounter::Observer g_observer = nullptr;

// Called before the memory is taken, so a request that then fails is counted too. Were counting
// left on around the observer, one that allocates would call itself without end.
void Count(std::size_t size) {
    if (!t_counting)
        return;
    ++g_allocations;
    g_bytes += size;
    if (g_observer) {
        t_counting = false;  // the observer may allocate; that is not the program's allocation
        g_observer(size);
        t_counting = true;
    }
}

void* Allocate(std::size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a non-null pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc requires: 100 bytes at 64 become
    // (100 + 63) / 64 * 64 = 128, and 0 bytes become 64. The tally keeps the size asked for.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace ry::test {

void AllocationCounter::Start() {
    t_counting = true;
}
void AllocationCounter::Stop() {
    t_counting = false;
}
bool AllocationCounter::Counting() {
    return t_counting;
}
AllocationTally AllocationCounter::Total() {
    return {g_allocations, g_bytes};
}
void AllocationCounter::SetObserver(Observer observer) {
    g_observer = observer;
}

void AllocationCounter::PrintStack() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void* frames[48];
    const int n = backtrace(frames, 48);
    // Writes straight to the descriptor; backtrace_symbols would return its text in malloc memory.
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
#endif
}

}  // namespace ry::test

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// free() takes blocks from both malloc and aligned_alloc, so every form of delete can ignore its
// size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
