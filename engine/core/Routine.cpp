#include "engine/core/Routine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace ry {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame comes from the heap, so a use after free is caught.
void* Routine::promise_type::operator new(std::size_t size) {
    return ::operator new(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t) {
    ::operator delete(p);
}
#else
namespace {

// Coroutine frames by size class (64-byte steps up to 4 KiB); larger frames use the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list)
                std::free(p);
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
        if (void* p = std::malloc(c * kStep))
            return p;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        Pool().free[c].push_back(p);
        return;
    }
    std::free(p);
}
#endif

}  // namespace ry
