// Steady play allocates nothing: the bot fights through the Sandbox and the test level in turn,
// each scene reloaded for every visit, and after the warm-up (the first visit of each scene: its
// first load and the first use of every pool) no frame may make a heap allocation. The reload
// itself and the first frame of each reloaded scene (where every loaded object starts) belong to
// loading a scene and are not held to it; every later frame is, spawn rounds, arrows, effects,
// deaths and the HUD included.
//
// The count is exact, not a timing. In the sanitizer build coroutine frames come from malloc
// rather than from the routine pool (engine/core/Routine.cpp), so this test does not see the
// pool's growth there; bench/bench_allocations counts it in the other builds.
//
// One exception, counted apart and reported but not held to zero yet: allocations made inside the
// physics world (its body slots and trigger-pair lists), which that subsystem is to size ahead
// itself. They are told apart by the names on their stack (the program exports its symbols).
//
// A failure prints the stacks of the first allocations it saw.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/AllocationCounter.h"
#include "tests/support/SteadyPlay.h"

namespace {

constexpr int kCountedFrames = 12000;  // about seven visits: several reloads of each scene
constexpr int kStacksShown = 5;

int g_stacksLeft = 0;
const ry::test::SteadyPlay* g_play = nullptr;
uint64_t g_inPhysics = 0;  // counted allocations made inside the physics world

bool InPhysicsWorld() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_sname && std::strstr(info.dli_sname, "PhysicsWorldImpl"))
            return true;
    }
    return false;
}

void ShowAllocation(std::size_t size) {
    if (!g_play || g_play->FrameInVisit() == 0)
        return;
    if (InPhysicsWorld()) {
        ++g_inPhysics;
        return;
    }
    if (g_stacksLeft <= 0)
        return;
    --g_stacksLeft;
    std::fprintf(stderr, "---- an allocation of %zu bytes in frame %d of a visit:\n", size, g_play->FrameInVisit());
    ry::test::AllocationCounter::PrintStack();
}

TEST(SteadyPlayAllocations, NoFrameAllocatesAfterTheWarmUpOverReloadsOfTheSandboxAndALevel) {
    // No log capture: it keeps every line (the fight's own lines go on through the log as in play).
    ry::test::SteadyPlayOptions options;
    options.scenes = {"Sandbox", "TestLevel"};
    ry::test::SteadyPlay play(options);
    std::string error;
    ASSERT_TRUE(play.WarmUp(error)) << error;

    g_play = &play;
    g_stacksLeft = kStacksShown;
    g_inPhysics = 0;
    ry::test::AllocationCounter::SetObserver(&ShowAllocation);
    uint64_t allocations = 0;
    uint64_t bytes = 0;
    int framesWithAllocations = 0;
    int firstFramesSkipped = 0;
    std::string where;
    for (int i = 0; i < kCountedFrames; ++i) {
        const ry::test::SteadyPlayFrame f = play.Frame();
        ASSERT_TRUE(play.Error().empty()) << play.Error();
        if (f.sceneLoaded || f.frameInVisit == 0) {
            ++firstFramesSkipped;
            continue;
        }
        if (f.made.count > 0) {
            if (framesWithAllocations < 5)
                where += "\n  " + std::to_string(f.made.count) + " in frame " + std::to_string(f.frameInVisit) +
                         " of visit " + std::to_string(f.visit) + " (" + *f.scene + ")";
            ++framesWithAllocations;
        }
        allocations += f.made.count;
        bytes += f.made.bytes;
    }
    ry::test::AllocationCounter::SetObserver(nullptr);
    g_play = nullptr;

    EXPECT_GE(play.Visits(), 4) << "the session should reload each scene more than once";
    EXPECT_GE(firstFramesSkipped, play.Visits());
    std::printf("allocations after the warm-up: %llu, of which %llu inside the physics world\n",
                static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(g_inPhysics));
    EXPECT_EQ(allocations - g_inPhysics, 0u)
        << bytes << " bytes in " << framesWithAllocations << " frames with allocations, the first:" << where;
}

}  // namespace
