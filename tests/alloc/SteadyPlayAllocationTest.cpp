// Steady play allocates nothing: the bot fights through a list of scenes in turn (the Sandbox and
// the test level; the campaign's levels), each scene reloaded for every visit, and after the
// warm-up (the first visit of each scene: its first load and the first use of every pool) no frame
// may make a heap allocation — the first frame of each reloaded scene included, spawn rounds,
// arrows, effects, deaths, the physics world and the HUD included. The collision library allocates
// through a hook of its own rather than operator new; the blocks it takes from the system heap are
// held to zero as well. Loading a scene is not a frame: the reload between two visits is not
// counted, nor a frame in which the game loaded a scene of its own accord (a won level fading to
// the menu), which builds objects by design.
//
// The count is exact, not a timing. In the sanitizer build coroutine frames come from malloc
// rather than from the routine pool (engine/core/Routine.cpp), so this test does not see the
// pool's growth there; bench/bench_allocations counts it in the other builds.
//
// A failure prints the stacks of the first allocations it saw.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SteadyPlay.h"

namespace {

constexpr int kStacksShown = 5;

int g_stacksLeft = 0;
const ry::test::SteadyPlay* g_play = nullptr;

void ShowAllocation(std::size_t size) {
    if (!g_play || g_stacksLeft <= 0)
        return;
    --g_stacksLeft;
    std::fprintf(stderr, "---- an allocation of %zu bytes in frame %d of a visit:\n", size, g_play->FrameInVisit());
    ry::test::AllocationCounter::PrintStack();
}

struct Session {
    const char* name;
    std::vector<std::string> scenes;
    int countedFrames;
    int minVisits;  // visits after the warm-up: every scene reloaded at least once
};

class SteadyPlayAllocations : public ::testing::TestWithParam<Session> {};

TEST_P(SteadyPlayAllocations, NoFrameAllocatesAfterTheWarmUpOverReloads) {
    const Session& session = GetParam();
    // No log capture: it keeps every line (the fight's own lines go on through the log as in play).
    ry::test::SteadyPlayOptions options;
    options.scenes = session.scenes;
    ry::test::SteadyPlay play(options);
    std::string error;
    ASSERT_TRUE(play.WarmUp(error)) << error;

    g_play = &play;
    g_stacksLeft = kStacksShown;
    ry::test::AllocationCounter::SetObserver(&ShowAllocation);
    uint64_t allocations = 0;
    uint64_t bytes = 0;
    uint64_t inFirstFrames = 0;
    uint64_t library = 0;
    int framesWithLibraryAllocations = 0;
    std::string libraryWhere;
    int framesWithAllocations = 0;
    int firstFrames = 0;
    int loadFrames = 0;
    std::string where;
    for (int i = 0; i < session.countedFrames; ++i) {
        const ry::test::SteadyPlayFrame f = play.Frame();
        ASSERT_TRUE(play.Error().empty()) << play.Error();
        if (f.sceneLoaded) {
            ++loadFrames;
            continue;
        }
        if (f.frameInVisit == 0) {
            ++firstFrames;
            inFirstFrames += f.made.count;
        }
        if (f.made.count > 0) {
            if (framesWithAllocations < 5)
                where += "\n  " + std::to_string(f.made.count) + " in frame " + std::to_string(f.frameInVisit) +
                         " of visit " + std::to_string(f.visit) + " (" + *f.scene + ")";
            ++framesWithAllocations;
        }
        if (f.libraryMade > 0) {
            if (framesWithLibraryAllocations < 5)
                libraryWhere += "\n  " + std::to_string(f.libraryMade) + " in frame " + std::to_string(f.frameInVisit) +
                                " of visit " + std::to_string(f.visit) + " (" + *f.scene + ")";
            ++framesWithLibraryAllocations;
        }
        allocations += f.made.count;
        bytes += f.made.bytes;
        library += f.libraryMade;
    }
    ry::test::AllocationCounter::SetObserver(nullptr);
    g_play = nullptr;

    EXPECT_GE(play.Visits(), session.minVisits) << "the session should reload every scene";
    EXPECT_GE(firstFrames, play.Visits() - loadFrames) << "the first frame of every reloaded scene is counted";
    std::printf(
        "allocations after the warm-up: %llu (%llu in the first frames of %d reloaded scenes); %d frames "
        "loaded a scene themselves\n",
        static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(inFirstFrames), firstFrames,
        loadFrames);
    EXPECT_EQ(library, 0u) << "the collision library took blocks from the system heap in "
                           << framesWithLibraryAllocations << " frames, the first:" << libraryWhere;
    EXPECT_EQ(allocations, 0u) << bytes << " bytes in " << framesWithAllocations
                               << " frames with allocations, the first:" << where;
}

// The Sandbox and the test level (spawn rounds, a bowman, barriers, a lever, a teleport), about
// seven visits; and the three levels of the campaign, each fought to the end and fought again.
INSTANTIATE_TEST_SUITE_P(Sessions, SteadyPlayAllocations,
                         ::testing::Values(Session{"SandboxAndTestLevel", {"Sandbox", "TestLevel"}, 12000, 4},
                                           Session{"Levels", {"Level1", "Level2", "Level3"}, 10000, 3}),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

// Something in the scene that allocates once per frame.
class AllocatesEachFrame : public ry::Component {
public:
    void OnUpdate() override { m_kept = std::make_unique<std::array<char, 64>>(); }
    const char* TypeName() const override { return "AllocatesEachFrame"; }

private:
    std::unique_ptr<std::array<char, 64>> m_kept;
};

// The count sees the game's own frames: one allocation put back into the frame shows in every
// counted frame, so the test above cannot pass because nothing was counted.
TEST(SteadyPlayCount, OneAllocationPutBackIntoTheFrameIsCountedInEveryFrame) {
    ry::test::SteadyPlayOptions options;
    options.scenes = {"Sandbox"};
    options.framesPerVisit = 120;
    ry::test::SteadyPlay play(options);
    std::string error;
    ASSERT_TRUE(play.WarmUp(error)) << error;

    const ry::test::SteadyPlayFrame first = play.Frame();  // the reloaded scene's first frame
    ASSERT_EQ(first.frameInVisit, 0);
    EXPECT_EQ(first.made.count, 0u);
    play.GetRuntime().CreateGameObject("AllocatesEachFrame")->AddComponent<AllocatesEachFrame>();
    int counted = 0;
    for (int i = 0; i < 60; ++i) {
        const ry::test::SteadyPlayFrame f = play.Frame();
        if (f.frameInVisit == 0 || f.sceneLoaded)
            break;  // the bot has finished: the object went with the scene
        EXPECT_EQ(f.made.count, 1u) << "frame " << f.frameInVisit;
        EXPECT_GE(f.made.bytes, 64u);
        ++counted;
    }
    EXPECT_GE(counted, 30) << "the visit should last long enough to count";
}

}  // namespace
