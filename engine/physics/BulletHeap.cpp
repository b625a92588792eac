#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RY_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define RY_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define RY_POISON(p, n) ((void)(p), (void)(n))
#define RY_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace ry {

namespace {

constexpr size_t kStep = 16;  // block sizes are multiples of this (malloc's alignment)
constexpr size_t kClasses = BulletHeap::kLargestPooled / kStep;
constexpr size_t kSlabRoom = 1024;  // slabs listed before the list itself has to grow (16 MiB)

struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    uintptr_t base;
    size_t blockSize;
};

struct Heap {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::vector<Slab> slabs;  // by base address
    uint64_t systemAllocations = 0;
    uint64_t pooledInUse = 0;

    Heap() { slabs.reserve(kSlabRoom); }
};

// Made once and never destroyed: the library may give blocks back from other objects' destructors
// at exit.
Heap& TheHeap() {
    static Heap* heap = new Heap();
    return *heap;
}

size_t ClassOf(size_t size) {
    return (std::max<size_t>(size, 1) + kStep - 1) / kStep - 1;
}

// A slab of blocks of one size, all on the free list. Called with the lock held.
bool AddSlab(Heap& heap, size_t cls) {
    const size_t blockSize = (cls + 1) * kStep;
    void* memory = std::aligned_alloc(BulletHeap::kSlabBytes, BulletHeap::kSlabBytes);
    if (!memory)
        return false;
    ++heap.systemAllocations;
    const uintptr_t base = reinterpret_cast<uintptr_t>(memory);
    const auto at = std::lower_bound(heap.slabs.begin(), heap.slabs.end(), base,
                                     [](const Slab& s, uintptr_t b) { return s.base < b; });
    heap.slabs.insert(at, Slab{base, blockSize});
    char* bytes = static_cast<char*>(memory);
    for (size_t offset = 0; offset + blockSize <= BulletHeap::kSlabBytes; offset += blockSize) {
        auto* block = reinterpret_cast<FreeBlock*>(bytes + offset);
        block->next = heap.free[cls];
        heap.free[cls] = block;
        RY_POISON(bytes + offset + sizeof(FreeBlock), blockSize - sizeof(FreeBlock));
    }
    return true;
}

const Slab* SlabOf(const Heap& heap, const void* p) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{BulletHeap::kSlabBytes} - 1);
    const auto at = std::lower_bound(heap.slabs.begin(), heap.slabs.end(), base,
                                     [](const Slab& s, uintptr_t b) { return s.base < b; });
    return at != heap.slabs.end() && at->base == base ? &*at : nullptr;
}

void* Allocate(size_t size) {
    Heap& heap = TheHeap();
    if (size > BulletHeap::kLargestPooled) {
        std::lock_guard<std::mutex> hold(heap.lock);
        ++heap.systemAllocations;
        return std::malloc(size);
    }
    const size_t cls = ClassOf(size);
    std::lock_guard<std::mutex> hold(heap.lock);
    if (!heap.free[cls]) {
        if (!AddSlab(heap, cls))
            return nullptr;
        // One slab more than needed: a peak a little past the last one (a fight with a few more
        // bodies than any before) takes nothing new.
        AddSlab(heap, cls);
    }
    FreeBlock* block = heap.free[cls];
    heap.free[cls] = block->next;
    ++heap.pooledInUse;
    RY_UNPOISON(block, (cls + 1) * kStep);
    return block;
}

void Free(void* p) {
    if (!p)
        return;
    Heap& heap = TheHeap();
    std::unique_lock<std::mutex> hold(heap.lock);
    const Slab* slab = SlabOf(heap, p);
    if (!slab) {
        hold.unlock();
        std::free(p);  // a large block, or one from before the hook was in place
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    const size_t cls = slab->blockSize / kStep - 1;
    block->next = heap.free[cls];
    heap.free[cls] = block;
    --heap.pooledInUse;
    RY_POISON(static_cast<char*>(p) + sizeof(FreeBlock), slab->blockSize - sizeof(FreeBlock));
}

// In place before main: the library's first allocation already comes from here.
const bool g_installed = [] {
    TheHeap();
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
}();

}  // namespace

bool BulletHeap::Installed() {
    return g_installed;
}

BulletHeap::Stats BulletHeap::GetStats() {
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> hold(heap.lock);
    return {heap.systemAllocations, heap.pooledInUse};
}

}  // namespace ry
