// Heap allocations of steady play: 20,000 frames of the bot fighting through the Sandbox and the
// test level in turn, each scene reloaded for every visit (tests/support/SteadyPlay.h).
//
// The warm-up is the first visit of each scene (its first load and the first use of every pool);
// after it every frame is counted, including the first frames of each reloaded scene. The reloads
// themselves happen between frames and are not counted; nor is a frame in which the game loaded a
// scene of its own accord (a won level fading to the menu), which is reported as load_frames.
//
// Counters: allocs_per_frame and bytes_per_frame over the counted frames; max_allocs_in_a_frame;
// allocs_in_first_frames (the first frame of each reloaded scene); visits (scene reloads after the
// warm-up). Steady play allocates nothing: the first two read 0. The collision library takes its
// memory through a hook of its own rather than operator new: library_allocs_per_frame counts the
// blocks it took from the system heap during the counted frames (PhysicsWorld::LibraryAllocations,
// SteadyPlayFrame::libraryMade), which reads 0 too.
//
// RYVANE_ALLOC_TRACE=N prints the stacks of the first N counted allocations to stderr (build with
// symbols, e.g. Debug with -O1 -g, to read them). RYVANE_ALLOC_SCENES=Level1,Level2,Level3 plays
// those scenes in turn instead, RYVANE_ALLOC_SEED=N plays with another seed (1 unless set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchGame.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SteadyPlay.h"

namespace {

constexpr int kCountedFrames = 20000;

long g_traceLeft = 0;
const ry::test::SteadyPlay* g_play = nullptr;
void TraceAllocation(std::size_t size) {
    if (g_traceLeft <= 0)
        return;
    --g_traceLeft;
    const int frame = g_play ? g_play->FrameInVisit() : -1;
    std::fprintf(stderr, "---- allocation of %zu bytes in frame %d of the visit\n", size, frame);
    ry::test::AllocationCounter::PrintStack();
}

void SetUpProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::SetUpGame();
    if (const char* trace = std::getenv("RYVANE_ALLOC_TRACE")) {
        g_traceLeft = std::atol(trace);
        ry::test::AllocationCounter::SetObserver(&TraceAllocation);
    }
}

void BM_SteadyPlayAllocations(benchmark::State& state) {
    SetUpProcess();
    ry::test::SteadyPlayOptions options;
    options.scenes = {"Sandbox", "TestLevel"};
    if (const char* seed = std::getenv("RYVANE_ALLOC_SEED"))
        options.seed = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    if (const char* list = std::getenv("RYVANE_ALLOC_SCENES")) {
        options.scenes.clear();
        std::string all(list);
        for (size_t start = 0; start <= all.size();) {
            const size_t comma = std::min(all.find(',', start), all.size());
            if (comma > start)
                options.scenes.push_back(all.substr(start, comma - start));
            start = comma + 1;
        }
    }
    ry::test::SteadyPlay play(options);
    g_play = &play;
    std::string error;
    if (!play.WarmUp(error)) {
        state.SkipWithError(("cannot warm up: " + error).c_str());
        return;
    }
    uint64_t allocations = 0;
    uint64_t bytes = 0;
    uint64_t worst = 0;
    int loadFrames = 0;
    uint64_t firstFrames = 0;
    uint64_t libraryAllocations = 0;
    for (auto _ : state) {
        const ry::test::SteadyPlayFrame f = play.Frame();
        if (f.sceneLoaded) {
            ++loadFrames;
            continue;
        }
        if (f.frameInVisit == 0)
            firstFrames += f.made.count;
        allocations += f.made.count;
        libraryAllocations += f.libraryMade;
        bytes += f.made.bytes;
        worst = std::max(worst, f.made.count);
    }
    g_play = nullptr;
    if (!play.Error().empty())
        state.SkipWithError(("cannot reload: " + play.Error()).c_str());
    const double counted = std::max(1.0, static_cast<double>(state.iterations() - loadFrames));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / counted;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / counted;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["max_allocs_in_a_frame"] = static_cast<double>(worst);
    state.counters["load_frames"] = loadFrames;
    state.counters["allocs_in_first_frames"] = static_cast<double>(firstFrames);
    state.counters["visits"] = play.Visits();
    state.counters["library_allocs_per_frame"] = static_cast<double>(libraryAllocations) / counted;
}

}  // namespace

BENCHMARK(BM_SteadyPlayAllocations)->Unit(benchmark::kMicrosecond)->Iterations(kCountedFrames);
BENCHMARK_MAIN();
