// AllocationCounter: counts the heap allocations the program makes through operator new, for the
// benchmarks and tests that hold steady play to allocating nothing.
//
// Linking tests/support/AllocationCounter.cpp into an executable replaces the global operator new
// and delete of that executable (every form: plain, array, aligned, nothrow); the replacements
// take memory from malloc, so AddressSanitizer still watches every block. Only the thread that
// switched counting on counts, and only while it is on; the cost is two adds per allocation.
//
//   ry::test::AllocationCounter::Start();
//   rt.Step(dt);
//   ry::test::AllocationCounter::Stop();
//   uint64_t made = ry::test::AllocationCounter::Total().count;
//
// An observer, when set, is called on each counted allocation (with counting off, so it may
// allocate itself): tests use it to print where an unexpected allocation came from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ry::test {

struct AllocationTally {
    uint64_t count = 0;  // allocations made while counting
    uint64_t bytes = 0;  // bytes asked for by them
};

class AllocationCounter {
public:
    using Observer = void (*)(std::size_t size);

    static void Start();  // counts this thread's allocations from now on
    static void Stop();
    static bool Counting();
    static AllocationTally Total();  // every allocation counted since the program started
    static void SetObserver(Observer observer);

    // Prints the calling thread's stack to stderr, symbolised where the build allows (an observer
    // can call it to show where an allocation came from).
    static void PrintStack();
};

// Counting on for one scope.
class CountAllocations {
public:
    CountAllocations() { AllocationCounter::Start(); }
    ~CountAllocations() { AllocationCounter::Stop(); }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
};

}  // namespace ry::test
