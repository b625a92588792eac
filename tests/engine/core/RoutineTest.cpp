/*
 * Checks on which frame coroutines and named delayed calls resume. Timeline records a label with
 * the current frame number whenever one of its routines or its Fire method passes a mark. The
 * tests step a Runtime by hand and look the frame up with FrameOf, so results depend on simulated
 * frames and not on the real clock. Routines and delayed calls are held to the same rules: a wait
 * of zero or less lasts until the next frame, and both end with the component that owns them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

class Timeline : public Component {
public:
    std::vector<std::pair<std::string, int64_t>> marks;  // label, frame
    void Mark(const std::string& label) { marks.push_back({label, Time::FrameCount()}); }

    // The first mark is made before any wait and the second only once the wait is over, so the two
    // frames show how long it took.
    Routine Waits(float seconds) {
        Mark("begin");
        co_await WaitSeconds(seconds);
        Mark("after");
    }
    Routine WaitsUnscaled(float seconds) {
        co_await WaitUnscaledSeconds(seconds);
        Mark("unscaled");
    }
    Routine NextFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitNextFrame();
            Mark("next");
        }
    }
    // Stops itself while it is running. The stop cannot cut into code already under way, so the
    // second mark is still made and the routine ends at the co_await.
    Routine StopsItsOwnerRoutines() {
        Mark("first");
        StopAllRoutines();
        Mark("still running to its wait");
        co_await WaitNextFrame();
        Mark("never");
    }

    int fired = 0;
    // Invoke finds its method by this string, so a call with a name that was not registered here
    // has nothing to run.
    Timeline() { Invocable("Fire", &Timeline::Fire); }
    void Fire() {
        Mark("fire");
        ++fired;
    }
};

// Gives the frame of the first mark with this label, or -1 if there is none; the tests use -1 to
// show that something never ran.
int64_t FrameOf(const Timeline& t, const std::string& label) {
    for (const auto& m : t.marks)
        if (m.first == label)
            return m.second;
    return -1;
}

}  // namespace

// No frame is stepped here: "begin" is already recorded when StartRoutine returns, and the routine
// counts as running while it waits.
TEST(Routines, RunToTheFirstWaitInsideStartRoutine) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    t->StartRoutine(t->Waits(1.0f));
    ASSERT_EQ(1u, t->marks.size());
    EXPECT_EQ("begin", t->marks[0].first);
    EXPECT_EQ(1, t->RunningRoutineCount());
}

struct WaitCase {
    float seconds;
    int64_t resumeFrame;  // started before frame 1, 1/60 s frames
};

class WaitSecondsCases : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitSecondsCases, ResumeOnTheFirstFrameAtOrPastTheirTime) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    t->StartRoutine(t->Waits(GetParam().seconds));
    // 120 frames are 2 s, twice the longest wait in the table.
    rt.StepFrames(120);
    EXPECT_EQ(GetParam().resumeFrame, FrameOf(*t, "after"));
    EXPECT_EQ(0, t->RunningRoutineCount());
}

// The frame is the wait divided by 1/60 s, rounded up, and at least 1. So 0.01 s, shorter than a
// frame, ends on frame 1, and 1 s ends on frame 60.
INSTANTIATE_TEST_SUITE_P(Seconds, WaitSecondsCases,
                         ::testing::Values(WaitCase{0.0f, 1},                       // zero lasts until the next frame
                                           WaitCase{-1.0f, 1},                      // so does a negative wait
                                           WaitCase{0.01f, 1}, WaitCase{0.5f, 30},  // 30 frames of 1/60 s
                                           WaitCase{1.0f, 60}),
                         [](const auto& info) { return "Wait" + testcase::Number(info.param.seconds) + "s"; });

// Starts its routines from inside its own update, i.e. during a frame, before that frame's
// routine pass has run.
class StartsDuringFrame : public Timeline {
public:
    int64_t startFrame = 0;
    float seconds = 0.0f;
    // Acts on a single frame, so exactly one routine is started.
    void OnUpdate() override {
        if (Time::FrameCount() == startFrame)
            StartRoutine(Waits(seconds));
    }
};

TEST(Routines, ZeroWaitStartedDuringAFrameLastsUntilTheNextFrame) {
    for (const float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        Runtime rt;
        auto* t = rt.CreateGameObject("a")->AddComponent<StartsDuringFrame>();
        t->startFrame = 6;
        t->seconds = seconds;
        rt.StepFrames(10);
        EXPECT_EQ(6, FrameOf(*t, "begin"));
        EXPECT_EQ(7, FrameOf(*t, "after"));  // the routine pass of frame 6 must not resume it
    }
}

// Five frames have passed when the routine starts, so its three waits end on 6, 7 and 8; the two
// spare frames show that it adds no further mark.
TEST(Routines, NextFrameWaitsStartedBetweenFramesResumeOnEachFollowingFrame) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    rt.StepFrames(5);
    t->StartRoutine(t->NextFrames(3));
    rt.StepFrames(5);
    std::vector<int64_t> frames;
    for (const auto& m : t->marks)
        frames.push_back(m.second);
    EXPECT_EQ((std::vector<int64_t>{6, 7, 8}), frames);
}

TEST(Routines, TimeScaleZeroOrBelowFreezesScaledWaitsButNotUnscaledOnes) {
    // A negative scale stops time as zero does: level time never runs backwards.
    for (const float scale : {0.0f, -0.5f}) {
        SCOPED_TRACE(scale);
        Runtime rt;
        auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
        t->StartRoutine(t->Waits(0.1f));
        t->StartRoutine(t->WaitsUnscaled(0.1f));
        Time::SetTimeScale(scale);
        // The negative scale reads back as zero, so it is clamped when set.
        EXPECT_EQ(0.0f, Time::TimeScale());
        rt.StepFrames(60);
        EXPECT_EQ(0.0f, Time::TimeSinceLevelLoad());
        EXPECT_EQ(-1, FrameOf(*t, "after"));
        // 0.1 s is 6 frames of 1/60 s, counted here despite the frozen time scale.
        EXPECT_EQ(6, FrameOf(*t, "unscaled"));
        Time::SetTimeScale(1.0f);
        rt.StepFrames(10);
        // The scaled wait made no progress during the 60 frozen frames and then needs its full 6,
        // which gives 66.
        EXPECT_EQ(66, FrameOf(*t, "after"));
    }
}

TEST(Routines, StopWithTheirComponentAndWithDeactivation) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    auto* t = o->AddComponent<Timeline>();
    t->StartRoutine(t->Waits(0.1f));
    o->SetActive(false);
    // Checked without stepping a frame: deactivation drops the routine at once.
    EXPECT_EQ(0, rt.RoutineCount());
    o->SetActive(true);
    // A new routine is needed, since switching the object back on does not bring the old one back.
    t->StartRoutine(t->Waits(0.1f));
    // Destroys the component alone and leaves its object, which is why GetComponent can still be
    // asked at the end.
    rt.Destroy(t);
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(0, rt.RoutineCount());
    rt.StepFrames(20);
    EXPECT_EQ(nullptr, o->GetComponent<Timeline>());
}

// The half-second wait is started first so that the stop has another routine to end as well.
// Running 60 frames goes well past its time and shows that it never resumed.
TEST(Routines, StopAllFromInsideARoutineEndsItAtItsNextWait) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    t->StartRoutine(t->Waits(0.5f));
    t->StartRoutine(t->StopsItsOwnerRoutines());
    rt.StepFrames(60);
    EXPECT_NE(-1, FrameOf(*t, "still running to its wait"));
    EXPECT_EQ(-1, FrameOf(*t, "never"));
    EXPECT_EQ(-1, FrameOf(*t, "after"));
    EXPECT_EQ(0, rt.RoutineCount());
}

TEST(Invoke, FiresOnceAfterItsDelayAndCanBeCancelled) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    t->Invoke("Fire", 0.25f);
    EXPECT_TRUE(t->IsInvoking("Fire"));
    // 0.25 s is 15 frames; the other 45 show that the call does not repeat.
    rt.StepFrames(60);
    EXPECT_EQ(1, t->fired);
    EXPECT_EQ(15, FrameOf(*t, "fire"));
    EXPECT_FALSE(t->IsInvoking("Fire"));

    t->Invoke("Fire", 0.1f);
    t->CancelInvoke("Fire");
    // Well past the 6 frames the cancelled call would have taken, so an unchanged count means it
    // was dropped.
    rt.StepFrames(30);
    EXPECT_EQ(1, t->fired);
}

// Calls Fire with no delay from its own update, i.e. during a frame, before that frame's
// delayed calls are fired.
class InvokesDuringFrame : public Timeline {
public:
    int64_t invokeFrame = 0;
    float delay = 0.0f;
    // Compares the frame number so that the call is made once and not on every update.
    void OnUpdate() override {
        if (Time::FrameCount() == invokeFrame)
            Invoke("Fire", delay);
    }
};

TEST(Invoke, ACallWithNoDelayMadeDuringAFrameFiresOnTheNextFrame) {
    for (const float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        Runtime rt;
        auto* t = rt.CreateGameObject("a")->AddComponent<InvokesDuringFrame>();
        t->invokeFrame = 4;
        t->delay = delay;
        rt.StepFrames(8);
        EXPECT_EQ(1, t->fired);
        EXPECT_EQ(5, FrameOf(*t, "fire"));  // as a zero wait started there would
    }
}

// The delay is zero, so two frames are enough for a wrongly accepted call to come due.
TEST(Invoke, UnknownNameIsLoggedAndIgnored) {
    Runtime rt;
    auto* t = rt.CreateGameObject("a")->AddComponent<Timeline>();
    LogCapture log;
    t->Invoke("NoSuchThing", 0.0f);
    rt.StepFrames(2);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
}

// The object goes at the end of the first frame, while the call is not due until the sixth, so it
// is still pending when its owner disappears.
TEST(Invoke, DiesWithItsComponent) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    auto* t = o->AddComponent<Timeline>();
    t->Invoke("Fire", 0.1f);
    rt.Destroy(o);
    rt.StepFrames(30);  // would crash or fire on a dead component if kept
    EXPECT_EQ(0u, rt.Objects().size());
}
