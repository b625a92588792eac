#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace ry {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame comes from the heap (malloc, which the sanitizer watches as
// closely as operator new), so a use after free is caught. Not through operator new: the pool
// below is what steady play uses, and the allocation counts of the tests are about that.
void* Routine::promise_type::operator new(std::size_t size) {
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}
void Routine::promise_type::operator delete(void* p, std::size_t) {
    std::free(p);
}
#else
namespace {

// Coroutine frames by size class (64-byte steps up to 4 KiB); larger frames use the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kBatch = 4;

struct FramePool {
    // Frames of every class made when the pool is first used (32 of each class up to 512 bytes,
    // where the many small routines of a fight's figures fall, 8 up to 1 KiB, one of each larger
    // class; about 250 KiB), so that a kind of routine first started mid-fight, or more of them at
    // once than ever before, finds its frames waiting.
    FramePool() {
        for (std::size_t c = 1; c < kClasses; ++c) {
            const std::size_t count = c * kStep <= 512 ? 32 : (c * kStep <= 1024 ? 8 : 1);
            free[c].reserve(64);
            for (std::size_t i = 0; i < count; ++i)
                free[c].push_back(::operator new(c* kStep));
        }
    }
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list)
                ::operator delete(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        auto& list = Pool().free[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        // A class out of frames makes a few at once (from operator new, so counts of allocations see
        // them): routines of one kind tend to run several at a time.
        list.reserve(std::max<size_t>(64, list.capacity()));
        for (std::size_t i = 1; i < kBatch; ++i)
            list.push_back(::operator new(c* kStep));
        return ::operator new(c* kStep);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        std::vector<void*>& list = Pool().free[c];
        if (list.capacity() == list.size())
            list.reserve(std::max<size_t>(64, 2 * list.size()));  // grows seldom: a pool frame is never freed
        list.push_back(p);
        return;
    }
    ::operator delete(p);
}
#endif

}  // namespace ry
