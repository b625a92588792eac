// Tweens: values at chosen times, delays, loops, time scales, callbacks and lifetimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/CaseName.h"

using namespace ry;

namespace {

// Steps a Runtime in frames of 1/60 s and compares what tweens wrote to their targets with values
// worked out by hand or from the easing functions. Each test has its own Runtime and makes its
// tweens through the static functions of Tween, then follows them through the returned handle, the
// target's state or a completion counter. A tween made before the first step gains time from every
// frame; one made inside a frame starts counting with the next.
constexpr float kFrame = 1.0f / 60.0f;

// Starts a scale tween from its first update, so the frame it runs in is known.
class PopOnStart : public Component {
public:
    Ease ease = Ease::Linear;
    int completions = 0;
    // The callback writes to this component, while the tween targets the transform of the same
    // object, so the tween dies with the object and does not call into a destroyed component.
    void OnStart() override {
        GetTransform().SetLocalScale(Vector3(1.0f));
        Tween::ScaleUniform(GetTransform(), 2.0f, 0.5f).SetEase(ease).OnComplete([this] { ++completions; });
    }
};

struct TimedCase {
    Ease ease;
    int frames;  // after the creation frame
};

}  // namespace

class TweenAtTimes : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TweenAtTimes, ScaleFollowsItsEaseFrameByFrame) {
    const TimedCase& c = GetParam();
    Runtime rt;
    GameObject* o = rt.CreateGameObject("Pop");
    // The tween is made before the first frame, so every frame adds its time.
    o->GetTransform().SetLocalScale(Vector3(1.0f));
    // The duration is 1 s, so frames / 60 is also the progress. OutQuad after 30 frames: t = 0.5,
    // eased 0.75, scale 1 + 2 * 0.75 = 2.5. InBack after 12 frames is negative, about -0.046, so
    // the scale must drop below its start to about 0.907.
    Tween::ScaleUniform(o->GetTransform(), 3.0f, 1.0f).SetEase(c.ease);
    rt.StepFrames(c.frames, kFrame);
    const float t = static_cast<float>(c.frames) * kFrame;
    const float expected = 1.0f + 2.0f * Easing::Evaluate(c.ease, t);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, expected, 1e-4f) << EnumName(c.ease) << " at " << t;
    EXPECT_NEAR(o->GetTransform().LocalScale().z, expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenAtTimes,
    ::testing::Values(TimedCase{Ease::Linear, 15}, TimedCase{Ease::Linear, 45}, TimedCase{Ease::OutQuad, 30},
                      TimedCase{Ease::InBack, 12}, TimedCase{Ease::InBack, 30}, TimedCase{Ease::InOutBounce, 15},
                      TimedCase{Ease::InOutBounce, 40}, TimedCase{Ease::OutBounce, 50}, TimedCase{Ease::InOutBack, 20}),
    [](const auto& info) {
        // Each pair of ease and frame count must be unique, since it becomes the test name.
        return std::string(EnumName(info.param.ease)) + "After" + std::to_string(info.param.frames) + "Frames";
    });

TEST(Tween, TheCreationFrameAddsNoTimeAndTheEndValueIsExact) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("Pop");
    PopOnStart* pop = o->AddComponent<PopOnStart>();
    rt.Step(kFrame);  // OnStart makes the tween; its clock starts now
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1.0f);
    // 15 counted frames are 0.25 s of 0.5 s, so the scale is 1.5. Had the creation frame counted,
    // it would be 1 + 16 / 30, about 1.533.
    rt.StepFrames(15, kFrame);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(pop->completions, 0);
    // 29 counted frames: one short of the end, so the scale is still below 2 and the callback has
    // not run.
    rt.StepFrames(14, kFrame);
    EXPECT_LT(o->GetTransform().LocalScale().x, 2.0f);
    rt.StepFrames(1, kFrame);  // 30 frames: 0.5 s
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3(2.0f));
    EXPECT_EQ(pop->completions, 1);
    rt.StepFrames(60, kFrame);
    EXPECT_EQ(pop->completions, 1);  // once
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, EachKindOfTweenReachesItsTarget) {
    Runtime rt;
    RectTransform* canvas = RectTransform::CreateObject("Canvas");
    canvas->GetGameObject().AddComponent<Canvas>();
    RectTransform* rect = RectTransform::CreateObject("Panel", canvas);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    GameObject* parent = rt.CreateGameObject("Parent");
    // The parent's offset separates world from local space: to stand at world x = 1 the child
    // needs local x = -9. Writing the target as a local position would put it at 11.
    parent->GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    GameObject* child = rt.CreateGameObject("Child", &parent->GetTransform());
    GameObject* bg = rt.CreateGameObject("Background");

    int done = 0;
    // Each tween gets its own copy of the lambda, but all copies add to the same counter, which
    // must outlive the steps below.
    auto count = [&done] { ++done; };
    Tween::Move(child->GetTransform(), Vector3(1.0f, 2.0f, 3.0f), 0.25f).OnComplete(count);
    Tween::LocalMoveZ(parent->GetTransform(), 5.0f, 0.25f).OnComplete(count);
    Tween::AnchorPosX(*rect, 455.0f, 0.2f).OnComplete(count);
    Tween::Fade(*image, 0.0f, 0.5f).OnComplete(count);
    Tween::MoveY(bg->GetTransform(), 1.0f, 0.3f).SetEase(Ease::InBack).OnComplete(count);
    Tween::MoveX(bg->GetTransform(), 2.0f, 0.3f).OnComplete(count);  // runs beside the MoveY
    float value = 0.0f;
    Tween::Value(10.0f, 20.0f, 0.1f, [&value](float v) { value = v; }).OnComplete(count);
    // 40 frames are 0.67 s, longer than the longest tween here, the 0.5 s fade.
    rt.StepFrames(40, kFrame);

    EXPECT_EQ(done, 7);
    EXPECT_NEAR(rect->AnchoredPosition().x, 455.0f, 1e-4f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(parent->GetTransform().LocalPosition().z, 5.0f);
    // The child's world position was reached while its parent moved: it is where the tween put it last.
    EXPECT_NEAR(child->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(child->GetTransform().Position().y, 2.0f, 1e-4f);
    // Each of the two tweens writes only its own axis; if one wrote back a whole stored position,
    // it would undo the other's progress.
    EXPECT_EQ(bg->GetTransform().Position(), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(value, 20.0f);
}

TEST(Tween, ADelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("O");
    Tween t = Tween::LocalMoveX(o->GetTransform(), 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    rt.StepFrames(15, kFrame);
    // During the delay the tween is active but not playing, and it leaves its target alone.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 0.0f);
    o->GetTransform().SetLocalPosition(Vector3(4.0f, 0.0f, 0.0f));  // moved while the tween waits
    rt.StepFrames(30, kFrame);                                      // 0.75 s: halfway from 4 to 10
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 7.0f, 1e-3f);
    // Frame 60 is 1.0 s: delay and duration add up.
    rt.StepFrames(15, kFrame);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, ADelayReachedWithinRoundingStartsAtTheStartValue) {
    // Sixty frames of 1/60 s add up to a hair under one second: the tween starts on that frame,
    // and must show where it starts, not flash its end.
    Runtime rt;
    GameObject* o = rt.CreateGameObject("O");
    Tween::LocalMoveX(o->GetTransform(), 10.0f, 0.5f).SetDelay(1.0f).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 75; ++frame) {
        rt.Step(kFrame);
        // The formula is negative during the delay, so max holds it at 0. Frame 60 expects 0 and
        // frame 75 expects 0.25 / 0.5 * 10 = 5. Every frame is checked, because a wrong value
        // shown for one frame would be gone by the next.
        const float expected = std::max(0.0f, (static_cast<float>(frame) * kFrame - 1.0f) / 0.5f * 10.0f);
        ASSERT_NEAR(o->GetTransform().LocalPosition().x, expected, 1e-3f) << "frame " << frame;
    }
}

TEST(Tween, RelativeLoopsAndYoyo) {
    Runtime rt;
    GameObject* a = rt.CreateGameObject("A");
    GameObject* b = rt.CreateGameObject("B");
    a->GetTransform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    // Relative makes 2 an offset from the start value: it ends at 1 + 2 = 3.
    Tween::LocalMoveX(a->GetTransform(), 2.0f, 0.5f).SetRelative().SetEase(Ease::Linear);
    // SetLoops counts single passes, so two yoyo loops are one way out and one way back, 0.5 s
    // each.
    Tween yoyo = Tween::LocalMoveY(b->GetTransform(), 4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    rt.StepFrames(45, kFrame);  // 0.75 s: the yoyo is halfway back
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 3.0f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().y, 2.0f, 1e-3f);
    rt.StepFrames(15, kFrame);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().y, 0.0f);  // an even number of yoyo rounds ends at the start
    EXPECT_FALSE(yoyo.IsActive());

    Tween forever = Tween::LocalMoveZ(b->GetTransform(), 1.0f, 0.25f).SetLoops(-1);
    // 600 frames are 10 s, or forty rounds of 0.25 s.
    rt.StepFrames(600, kFrame);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    rt.Step(kFrame);
    EXPECT_FALSE(forever.IsActive());
}

TEST(Tween, ScaledTweensStopWithTimeAndUnscaledOnesDoNot) {
    Runtime rt;
    GameObject* a = rt.CreateGameObject("Scaled");
    GameObject* b = rt.CreateGameObject("Unscaled");
    Tween::LocalMoveX(a->GetTransform(), 1.0f, 0.5f).SetEase(Ease::Linear);
    Tween::LocalMoveX(b->GetTransform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0.0f);  // the pause panel freezes the game
    // 0.25 s of real frames: the unscaled tween is halfway, the scaled one has not moved.
    rt.StepFrames(15, kFrame);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);
    // 30 frames are exactly the 0.5 s the scaled tween needs, so it kept its full duration through
    // the pause.
    rt.StepFrames(30, kFrame);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 1.0f);
}

TEST(Tween, ATweenDiesSilentlyWithItsTargetOrItsLink) {
    Runtime rt;
    GameObject* target = rt.CreateGameObject("Target");
    GameObject* owner = rt.CreateGameObject("Owner");
    GameObject* other = rt.CreateGameObject("Other");
    int calls = 0;
    Tween onTarget = Tween::LocalMoveX(target->GetTransform(), 5.0f, 1.0f).OnComplete([&calls] { ++calls; });
    Tween linked =
        Tween::LocalMoveX(other->GetTransform(), 5.0f, 1.0f).SetLink(*owner).OnComplete([&calls] { ++calls; });
    rt.StepFrames(10, kFrame);
    rt.Destroy(target);
    rt.Destroy(owner);
    // Far more than the 50 frames both tweens still needed, so a survivor would have finished and
    // raised calls.
    rt.StepFrames(120, kFrame);
    EXPECT_FALSE(onTarget.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(calls, 0);
    // The surviving object stays where the tween left it; ending through a link does not jump to
    // the end value.
    EXPECT_LT(other->GetTransform().LocalPosition().x, 5.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, KillingByTargetStopsItsTweensOrCompletesThem) {
    Runtime rt;
    RectTransform* canvas = RectTransform::CreateObject("Canvas");
    canvas->GetGameObject().AddComponent<Canvas>();
    RectTransform* rect = RectTransform::CreateObject("Blood", canvas);
    Image* image = rect->GetGameObject().AddComponent<Image>();
    GameObject* bystander = rt.CreateGameObject("Bystander");
    int completed = 0;
    Tween::Fade(*image, 0.0f, 4.0f).OnComplete([&completed] { ++completed; });
    Tween::ScaleUniform(*rect, 2.0f, 4.0f);
    Tween keep = Tween::LocalMoveX(bystander->GetTransform(), 1.0f, 4.0f);
    rt.StepFrames(10, kFrame);
    EXPECT_TRUE(Tween::IsTweening(rect->GetGameObject()));
    // By object: both the image's fade and the transform's scale; the bystander keeps going.
    EXPECT_EQ(Tween::KillTweensOf(rect->GetGameObject()), 2);
    rt.Step(kFrame);
    EXPECT_FALSE(Tween::IsTweening(rect->GetGameObject()));
    // Killing alone does not call OnComplete.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(keep.IsActive());

    Tween::Fade(*image, 0.25f, 4.0f).OnComplete([&completed] { ++completed; });
    // With true the tween jumps to its end value and runs its callback inside this call, before
    // any step. The steps that follow must not run the callback again.
    EXPECT_EQ(Tween::KillTweensOf(*image, true), 1);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    EXPECT_EQ(completed, 1);
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, FinishedTweensAreReusedSoSteadyPlayDoesNotGrowThePool) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("O");
    for (int i = 0; i < 3; ++i)
        Tween::LocalMoveX(o->GetTransform(), 1.0f, 0.1f);
    // 10 frames are 0.17 s, so all three 0.1 s tweens are over before the pool is measured and
    // before the next round starts.
    rt.StepFrames(10, kFrame);
    const int pool = TweenSystem::Get().RecordCount();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 3; ++i)
            Tween::LocalMoveX(o->GetTransform(), static_cast<float>(round), 0.1f);
        rt.StepFrames(10, kFrame);
    }
    // Sixty more tweens ran, but never more than three at a time, so the three records of the
    // first batch were enough.
    EXPECT_EQ(TweenSystem::Get().RecordCount(), pool);
}

TEST(Tween, BadSettingsAreReportedAndMadeSafe) {
    Runtime rt;
    GameObject* o = rt.CreateGameObject("O");
    LogCapture log;
    Tween t = Tween::LocalMoveX(o->GetTransform(), 3.0f, -1.0f);
    EXPECT_TRUE(log.Contains("TWEEN: a duration must be 0 or more seconds"));
    t.SetLoops(0);
    EXPECT_TRUE(log.Contains("TWEEN: loops must be -1"));
    // Both settings were replaced by usable ones: the tween behaves as one without duration and
    // reaches 3 in a single step.
    rt.Step(kFrame);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 3.0f);
    EXPECT_FALSE(t.IsActive());
    // A handle that outlived its tween does nothing.
    t.SetEase(Ease::InBack).SetDelay(1.0f).Kill();
    EXPECT_FLOAT_EQ(t.Duration(), 0.0f);
}
