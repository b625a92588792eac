#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/CaseName.h"
#include "support/Recorder.h"

using namespace ry;
using test::Events;
using test::HookRecorder;

namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    int updates = 0;
    std::vector<float> stepDeltas;
    void OnPhysicsStep() override {
        ++steps;
        stepDeltas.push_back(Time::DeltaTime());
    }
    void OnUpdate() override { ++updates; }
};

// Records when its end-of-frame routine resumes relative to the after-update hook.
class EndOfFrameProbe : public Component {
public:
    void OnStart() override { StartRoutine(Run()); }
    void OnAfterUpdate() override { Events().push_back("after"); }
    Routine Run() {
        for (;;) {
            co_await WaitEndOfFrame();
            Events().push_back("endOfFrame");
        }
    }
};

class Spawner : public Component {
public:
    bool spawned = false;
    void OnUpdate() override {
        Events().push_back("spawner.update");
        if (!spawned) {
            spawned = true;
            HookRecorder::nextLabel = "late";
            GetGameObject().AddComponent<HookRecorder>();
        }
    }
};

}  // namespace

TEST(FrameOrder, HooksRunInFrameOrderAndStartPrecedesFirstUpdate) {
    Events().clear();
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    HookRecorder::nextLabel = "a";
    o->AddComponent<HookRecorder>();
    EXPECT_EQ((std::vector<std::string>{"a.create", "a.enable"}), Events());
    Events().clear();
    rt.Step(0.02f);
    // One fixed step fits in 0.02 s; start comes before the first update, then after-update.
    EXPECT_EQ((std::vector<std::string>{"a.start", "a.update", "a.after"}), Events());
    Events().clear();
    rt.Step(0.02f);
    EXPECT_EQ((std::vector<std::string>{"a.step", "a.update", "a.after"}), Events());
}

TEST(FrameOrder, ComponentAddedDuringUpdateStartsNextFrame) {
    Events().clear();
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    o->AddComponent<Spawner>();
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"spawner.update", "late.create", "late.enable"}), Events());
    Events().clear();
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"late.start", "spawner.update", "late.update", "late.after"}), Events());
}

struct StepCase {
    float frameTime;
    float timeScale;
    int frames;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, FixedStepsFollowTheAccumulatedScaledTime) {
    const StepCase c = GetParam();
    Runtime rt;
    auto* counter = rt.CreateGameObject("a")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    rt.StepFrames(c.frames, c.frameTime);
    EXPECT_EQ(c.expectedSteps, counter->steps);
    EXPECT_EQ(c.frames, counter->updates);
    for (float d : counter->stepDeltas)
        EXPECT_FLOAT_EQ(0.02f, d);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PhysicsSteps,
                         // The first frame's steps run before the component's first-frame start,
                         // so they do not reach it.
                         ::testing::Values(StepCase{1.0f / 60.0f, 1.0f, 60, 50},  // 1 s of game time
                                           StepCase{0.1f, 1.0f, 10, 45},          // 5 steps per frame
                                           StepCase{0.02f, 1.0f, 10, 9},
                                           StepCase{1.0f / 60.0f, 0.5f, 60, 25},  // slow motion
                                           StepCase{1.0f / 60.0f, 0.0f, 60, 0},   // frozen
                                           StepCase{0.25f, 0.25f, 8, 22}),
                         [](const auto& info) {
                             return "Frame" + testcase::Number(info.param.frameTime) + "sScale" +
                                    testcase::Number(info.param.timeScale);
                         });

TEST(FrameOrder, AfterAStallPhysicsDoesNotCatchUpTheLostTime) {
    // Frames of a whole second are cut to a third, and a frame runs at most 16 steps of 0.02 s:
    // the time beyond that is dropped, not kept for the frames after the stall.
    Runtime rt;
    auto* counter = rt.CreateGameObject("a")->AddComponent<StepCounter>();
    rt.StepFrames(1, 1.0f / 60.0f);
    rt.StepFrames(10, 1.0f);
    EXPECT_EQ(160, counter->steps);
    counter->steps = 0;
    rt.StepFrames(3, 0.02f);
    // At most one step's worth is left over: two steps, then one per frame.
    EXPECT_EQ(4, counter->steps);
}

TEST(FrameOrder, EndOfFrameRoutinesResumeAfterTheAfterUpdateHooks) {
    Events().clear();
    Runtime rt;
    rt.CreateGameObject("a")->AddComponent<EndOfFrameProbe>();
    rt.StepFrames(3);
    // First frame: start (routine waits), after, endOfFrame; then one of each per frame.
    EXPECT_EQ((std::vector<std::string>{"after", "endOfFrame", "after", "endOfFrame", "after", "endOfFrame"}),
              Events());
}

TEST(FrameOrder, DestructionIsDeferredToTheEndOfTheFrame) {
    Events().clear();
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    HookRecorder::nextLabel = "a";
    o->AddComponent<HookRecorder>();
    Ref<GameObject> ref(o);
    rt.Step(1.0f / 60.0f);
    Events().clear();
    rt.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"a.step", "a.update", "a.after", "a.disable", "a.destroy"}), Events());
    EXPECT_FALSE(ref);
}

TEST(FrameOrder, DelayedDestroyWaitsItsTime) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    Ref<GameObject> ref(o);
    rt.Destroy(o, 0.5f);
    rt.StepFrames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    rt.StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST(FrameOrder, DestroyingAParentTakesItsChildrenAndRefsGoEmpty) {
    Runtime rt;
    GameObject* parent = rt.CreateGameObject("p");
    GameObject* child = rt.CreateGameObject("c", &parent->GetTransform());
    auto* comp = child->AddComponent<HookRecorder>();
    Ref<GameObject> childRef(child);
    Ref<HookRecorder> compRef(comp);
    Ref<HookRecorder> empty;
    rt.Destroy(parent);
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(compRef == empty);  // two empty handles are equal
    EXPECT_EQ(0u, rt.Objects().size());
}

TEST(FrameOrder, DeactivationDisablesAndReactivationEnablesWithoutANewStart) {
    Events().clear();
    Runtime rt;
    GameObject* parent = rt.CreateGameObject("p");
    GameObject* child = rt.CreateGameObject("c", &parent->GetTransform());
    HookRecorder::nextLabel = "c";
    child->AddComponent<HookRecorder>();
    rt.Step(1.0f / 60.0f);
    Events().clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    rt.Step(1.0f / 60.0f);
    parent->SetActive(true);
    rt.Step(1.0f / 60.0f);
    // Frame 2 had a physics step while the object was off; frame 3 has one again.
    EXPECT_EQ((std::vector<std::string>{"c.disable", "c.enable", "c.step", "c.update", "c.after"}), Events());
}

TEST(FrameOrder, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    Events().clear();
    Runtime rt;
    GameObject* o = rt.CreateGameObject("a");
    o->SetActive(false);
    HookRecorder::nextLabel = "a";
    o->AddComponent<HookRecorder>();
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(Events().empty());
    o->SetActive(true);
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.after"}), Events());
}
