// Frame cost of the Sandbox scene, headless, with the heap allocations each frame makes.
//
// The scene is loaded as the program loads it (engine and game components registered, the
// preferences store in memory only), warmed up for some hundred frames, and then one 1/60 s frame
// is measured per iteration. BM_SandboxFrameBot fights with the bot pilot at the controls and
// reloads the scene whenever the bot has cleared it (or the hero fell), so the figures keep
// describing steady fighting rather than an empty training ground; BM_SandboxFrameIdle measures
// the same scene with nobody at the controls.
//
// Counters: allocs_per_frame and bytes_per_frame count every global operator new made during the
// measured frames (tests/support/AllocationCounter counts only while rt.Step runs in the timed
// loop); max_allocs_in_a_frame is the worst single frame; restarts is how many scene reloads the
// run needed; library_allocs_per_frame counts the blocks the collision library took from the system
// heap in those frames (it allocates through a hook of its own). Steady play is meant to allocate
// nothing, so allocs_per_frame, bytes_per_frame and library_allocs_per_frame should read 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/bot/BotPilot.h"
#include "tests/support/AllocationCounter.h"

// ---- the benchmark ------------------------------------------------------------------------

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;        // ten seconds of play before the first measured frame
constexpr int kRestartWarmUpFrames = 60;  // a reloaded scene settles for a second before measuring
constexpr const char* kScene = "Sandbox";

long g_traceLeft = 0;

void TraceAllocation(std::size_t size) {
    if (g_traceLeft <= 0)
        return;
    --g_traceLeft;
    std::fprintf(stderr, "---- allocation of %zu bytes\n", size);
    ry::test::AllocationCounter::PrintStack();
}

void SetUpProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::SetUpGame();
    // RYVANE_ALLOC_TRACE=N prints the stacks of the first N counted allocations to stderr.
    if (const char* trace = std::getenv("RYVANE_ALLOC_TRACE")) {
        g_traceLeft = std::atol(trace);
        ry::test::AllocationCounter::SetObserver(&TraceAllocation);
    }
}

bool LoadSandbox(ry::Runtime& rt, benchmark::State& state) {
    std::string error;
    if (rt.LoadSceneNow(kScene, error))
        return true;
    state.SkipWithError(("cannot load the Sandbox scene: " + error).c_str());
    return false;
}

void SandboxFrame(benchmark::State& state, bool withBot) {
    SetUpProcess();
    ry::Prefs::Close();  // the store stays in memory: nothing of a real profile is read or written
    ry::Prefs::DeleteAll();
    ry::Random::Seed(1);
    ry::Runtime rt;
    if (!LoadSandbox(rt, state))
        return;
    game::BotPilot* pilot = withBot ? &game::BotPilot::Install(rt) : nullptr;
    rt.StepFrames(kWarmUpFrames, kFrameTime);

    uint64_t allocations = 0;
    uint64_t bytes = 0;
    uint64_t worstFrame = 0;
    uint64_t library = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (pilot && pilot->IsFinished()) {
            state.PauseTiming();
            if (!LoadSandbox(rt, state))
                break;
            pilot->Rearm();
            for (int i = 0; i < kRestartWarmUpFrames; ++i)
                rt.Step(kFrameTime);
            ++restarts;
            state.ResumeTiming();
        }
        const ry::test::AllocationTally before = ry::test::AllocationCounter::Total();
        const uint64_t libraryBefore = ry::PhysicsWorld::LibraryAllocations();
        ry::test::AllocationCounter::Start();
        rt.Step(kFrameTime);
        ry::test::AllocationCounter::Stop();
        library += ry::PhysicsWorld::LibraryAllocations() - libraryBefore;
        const uint64_t made = ry::test::AllocationCounter::Total().count - before.count;
        allocations += made;
        bytes += ry::test::AllocationCounter::Total().bytes - before.bytes;
        worstFrame = std::max(worstFrame, made);
    }
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), perFrame);
    state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes), perFrame);
    state.counters["max_allocs_in_a_frame"] = static_cast<double>(worstFrame);
    state.counters["library_allocs_per_frame"] = benchmark::Counter(static_cast<double>(library), perFrame);
    state.counters["restarts"] = restarts;
    state.counters["objects"] = ry::Object::LiveCount();
}

void BM_SandboxFrameBot(benchmark::State& state) {
    SandboxFrame(state, true);
}
void BM_SandboxFrameIdle(benchmark::State& state) {
    SandboxFrame(state, false);
}

}  // namespace

// Long enough runs that the bot clears the scene several times over.
BENCHMARK(BM_SandboxFrameBot)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SandboxFrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();
