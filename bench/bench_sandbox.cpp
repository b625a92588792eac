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
// measured frames (the counting operator new below is on only while rt.Step runs in the timed
// loop); max_allocs_in_a_frame is the worst single frame; restarts is how many scene reloads the
// run needed. Steady play is meant to allocate nothing, so the first two should read 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/bot/BotPilot.h"

// ---- counting allocator -------------------------------------------------------------------
//
// Only the main thread counts, and only while t_counting is set; the bookkeeping is two adds.

namespace {

thread_local bool t_counting = false;
uint64_t g_allocations = 0;
uint64_t g_bytes = 0;

void* Allocate(std::size_t size) {
    if (t_counting) {
        ++g_allocations;
        g_bytes += size;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (t_counting) {
        ++g_allocations;
        g_bytes += size;
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded))
        return p;
    throw std::bad_alloc();
}

}  // namespace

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

// ---- the benchmark ------------------------------------------------------------------------

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;        // ten seconds of play before the first measured frame
constexpr int kRestartWarmUpFrames = 60;  // a reloaded scene settles for a second before measuring
constexpr const char* kScene = "Sandbox";

void SetUpProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
    game::Game::Register();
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
        const uint64_t before = g_allocations;
        const uint64_t bytesBefore = g_bytes;
        t_counting = true;
        rt.Step(kFrameTime);
        t_counting = false;
        const uint64_t made = g_allocations - before;
        allocations += made;
        bytes += g_bytes - bytesBefore;
        worstFrame = std::max(worstFrame, made);
    }
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), perFrame);
    state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes), perFrame);
    state.counters["max_allocs_in_a_frame"] = static_cast<double>(worstFrame);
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
