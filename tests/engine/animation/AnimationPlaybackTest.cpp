// The player on one layer: wrap modes and IsPlaying, speed, time and sampled values, stop and
// rewind, default clips, names the player does not have, objects that go away.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace ry;
using animtest::AnimationTestRig;

namespace {

// Builds a small figure in a Runtime, starts clips on its Animation component, moves time on in
// steps of 1/60 s and compares the states and bones with values worked out from the clips. The
// expected numbers rest on a few facts about those clips: slide moves the root 10 units along x in
// 1 s, hold lifts the hips from 1 to 2 in 0.5 s, and swing turns the arm and repeats. Where log
// messages are counted, the LogCapture is declared before the Runtime, so it is destroyed after it
// and also covers its setup.
constexpr float kFrame = 1.0f / 60.0f;

// One run: play the clip, step this many frames, then expect IsPlaying to give the stored answer.
// The reason is printed with a failure.
struct WrapCase {
    const char* clip;
    int frames;
    bool playing;
    const char* why;
};

// At 60 frames a second, 30 frames are 0.5 s, 62 are 1.03 s (just past the 1 s slide) and 200 are
// 3.33 s, which is several passes of the repeating clips.
const WrapCase kWrapCases[] = {
    {"slide", 30, true, "Once, half-way"}, {"slide", 62, false, "Once, past its end"},
    {"swing", 200, true, "Loop"},          {"hold", 200, true, "ClampForever keeps its last frame"},
    {"bounce", 200, true, "PingPong"},     {"plain", 30, false, "no wrap of its own: the player's Once"},
};

}  // namespace

TEST(AnimationWrap, IsPlayingFollowsTheWrapMode) {
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(std::string(c.clip) + ": " + c.why);
        Runtime rt;
        // The rig holds all five clips but one is played per run, so the IsPlaying without a name
        // has to give the same answer as the one with it.
        AnimationTestRig rig(rt, {"test/slide", "test/swing", "test/hold", "test/bounce", "test/plain"});
        ASSERT_TRUE(rig.anim->Play(c.clip));
        EXPECT_TRUE(rig.anim->IsPlaying(c.clip));
        rt.StepFrames(c.frames, kFrame);
        EXPECT_EQ(rig.anim->IsPlaying(c.clip), c.playing);
        EXPECT_EQ(rig.anim->IsPlaying(), c.playing);
    }
}

// 90 frames are 1.5 s, half a second past the end. The pose and the state's clock part here: the
// root keeps the last frame's x of 10 while the stopped state reads time 0, so the last frame must
// be written before the rewind.
TEST(AnimationWrap, AOnceClipEndsOnItsLastFrame) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.anim->Play("slide");
    rt.StepFrames(90, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(rig.figure->GetTransform().LocalPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rig.anim->GetState("slide")->Time(), 0.0f) << "a stopped state is rewound";
}

// After 60 frames (1 s) the clip's 0.5 s are long over, yet Time reads 0.5 and not 1.0: a clamped
// state's time stops at the length.
TEST(AnimationWrap, ClampForeverHoldsTheLastFrameAndPlayRestartsIt) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/hold"});
    rig.anim->Play("hold");
    rt.StepFrames(60, kFrame);
    AnimationState* hold = rig.anim->GetState("hold");
    EXPECT_FLOAT_EQ(hold->Time(), 0.5f);
    EXPECT_FLOAT_EQ(hold->NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(rig.hips->LocalPosition().y, 2.0f);
    rig.anim->Play("hold");
    rt.StepFrames(1, kFrame);
    // Rises from 1 to 2 in 0.5 s: one frame after the restart it is just above 1.
    EXPECT_NEAR(rig.hips->LocalPosition().y, 1.0f + 2.0f * kFrame, 1e-4f)
        << "Play of a clip holding its end restarts it";
}

// The order of precedence is a mode set on the state, then the clip's own, then the player's. A
// change on the player reaches states already made, which is why plain reads Loop without being
// added again.
TEST(AnimationWrap, PlayerWrapModeAppliesToClipsWithoutTheirOwn) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/plain", "test/slide"});
    rig.anim->SetWrapMode(WrapMode::Loop);
    EXPECT_EQ(rig.anim->GetState("plain")->GetWrapMode(), WrapMode::Loop);
    EXPECT_EQ(rig.anim->GetState("slide")->GetWrapMode(), WrapMode::Once) << "the clip names its own";
    rig.anim->GetState("plain")->SetWrapMode(WrapMode::ClampForever);
    rig.anim->SetWrapMode(WrapMode::Once);
    EXPECT_EQ(rig.anim->GetState("plain")->GetWrapMode(), WrapMode::ClampForever) << "set by code, kept";
}

// Expected x is 10 * speed * time scale * 0.2 s. For speed 3 at time scale 0.5 that is 10 * 3 *
// 0.5 * 0.2 = 3.
TEST(AnimationTime, SpeedAndTimeScaleScalePlaybackButNotLength) {
    const struct {
        float speed;
        float timeScale;
        float x;  // root x after 12 frames (0.2 s): 10 per second of clip time
    } cases[] = {{1.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 4.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f}, {3.0f, 0.5f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", time scale " << c.timeScale);
        Runtime rt;
        Time::SetTimeScale(c.timeScale);
        AnimationTestRig rig(rt, {"test/slide"});
        AnimationState* slide = rig.anim->GetState("slide");
        slide->SetSpeed(c.speed);
        rig.anim->Play("slide");
        rt.StepFrames(12, kFrame);
        EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, c.x, 1e-3f);
        // State time is clip time, already scaled, so it is a tenth of the distance moved: x of 4
        // at speed 2 means 0.4 s, though 0.2 s have passed.
        EXPECT_NEAR(slide->Time(), c.x / 10.0f, 1e-4f);
        EXPECT_FLOAT_EQ(slide->Length(), 1.0f);
    }
}

// The two checks stand on either side of the end: 28 frames at speed 2 make 0.933 s of clip time,
// 32 frames make 1.067 s.
TEST(AnimationTime, AFastClipEndsSooner) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.anim->GetState("slide")->SetSpeed(2.0f);
    rig.anim->Play("slide");
    rt.StepFrames(28, kFrame);
    EXPECT_TRUE(rig.anim->IsPlaying("slide"));
    rt.StepFrames(4, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying("slide")) << "a 1 s clip at speed 2 lasts 0.5 s";
}

// Times past the length show how each mode folds them. Bounce at 1.5 is on its way back and reads
// 0.5, and at 2.25 it is rising again and reads 0.25. Swing at 0.625 matches 0.125, as one 0.5 s
// pass later.
TEST(AnimationTime, ValuesSampledAtChosenTimes) {
    const struct {
        const char* clip;
        float time;
        int bone;  // 0 figure position x, 1 hips position y, 2 arm yaw
        float expected;
    } cases[] = {
        {"slide", 0.3f, 0, 3.0f},    {"slide", 1.0f, 0, 10.0f},   {"hold", 0.25f, 1, 1.5f},
        {"bounce", 0.25f, 1, 0.25f}, {"bounce", 1.5f, 1, 0.5f},   {"bounce", 2.25f, 1, 0.25f},
        {"swing", 0.125f, 2, 45.0f}, {"swing", 0.625f, 2, 45.0f}, {"swing", 1.25f, 2, 90.0f},
    };
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide", "test/hold", "test/bounce", "test/swing"});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " at " << c.time);
        // StopAll clears the clip of the case before, which would otherwise still be mixed into
        // this pose.
        rig.anim->Play(c.clip, PlayMode::StopAll);
        // The time is set after Play, so that starting the clip cannot overwrite it. Sample then
        // writes the pose with no frame stepped, and the time stays exactly as chosen.
        rig.anim->GetState(c.clip)->SetTime(c.time);
        rig.anim->Sample();
        float value = 0.0f;
        if (c.bone == 0)
            value = rig.figure->GetTransform().LocalPosition().x;
        if (c.bone == 1)
            value = rig.hips->LocalPosition().y;
        // The angle from identity has no sign, so this checks how far the arm has turned but not
        // which way.
        if (c.bone == 2)
            value = Math::Angle(rig.armR->LocalRotation(), Math::Identity());
        // One tolerance serves both distances and degrees. It cannot be much tighter for the arm,
        // because Math::Angle takes a float arc cosine, which is coarse near zero.
        EXPECT_NEAR(value, c.expected, 0.05f);
    }
}

// SampleAt writes a pose but enables no state, so the later frames have nothing to apply and the
// root stays at 4.
TEST(AnimationTime, SampleAtPosesOneClipWithoutPlayingIt) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide", "test/hold"});
    EXPECT_TRUE(rig.anim->SampleAt("slide", 0.4f));
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 4.0f, 1e-5f);
    EXPECT_FALSE(rig.anim->IsPlaying());
    rt.StepFrames(5, kFrame);
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 4.0f, 1e-5f) << "nothing plays, nothing moves";
}

// Play is called between frames here, so the first step already advances the clip: 18 steps give
// 18/60 = 0.3 s. A clip played from inside an update starts one frame later, as the test with
// PlayOnFirstUpdate shows.
TEST(AnimationTime, TimeFollowsTheFramesSinceTheClipWasPlayed) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.anim->Play("slide");
    rt.StepFrames(18, kFrame);
    EXPECT_NEAR(rig.anim->GetState("slide")->Time(), 0.3f, 1e-4f);
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 3.0f, 1e-3f);
}

namespace {

// Plays a clip from inside the frame's update, as the game's states do.
class PlayOnFirstUpdate : public Component {
public:
    Animation* anim = nullptr;
    // Keeps Play to the first update, so the frames that follow advance the clip without another
    // call to it.
    bool done = false;
    void OnUpdate() override {
        if (done)
            return;
        done = true;
        anim->Play("slide");
    }
};

}  // namespace

// The frame in which Play is called from OnUpdate poses the clip at time 0 and does not add its
// own delta. Six more frames therefore give 0.1 s, not 7/60.
TEST(AnimationTime, AClipPlayedDuringAFrameShowsItsFirstFrameThatFrame) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    // Starts the root away from 0, so that an x of 0 afterwards proves the clip's first frame was
    // really written.
    rig.figure->GetTransform().SetLocalPosition(Vector3(-5.0f, 0.0f, 0.0f));
    rig.figure->AddComponent<PlayOnFirstUpdate>()->anim = rig.anim;
    rt.StepFrames(1, kFrame);
    EXPECT_FLOAT_EQ(rig.anim->GetState("slide")->Time(), 0.0f);
    EXPECT_FLOAT_EQ(rig.figure->GetTransform().LocalPosition().x, 0.0f);
    rt.StepFrames(6, kFrame);
    EXPECT_NEAR(rig.anim->GetState("slide")->Time(), 0.1f, 1e-5f);
}

// Play with StopSameLayer affects its own layer alone, so slide is moved to layer 1 before it is
// played beside swing. Rewind sets the time back without stopping the state; Stop with a name ends
// that state and leaves the other running.
TEST(AnimationControl, StopAndRewind) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide", "test/swing"});
    rig.anim->Play("slide");
    rig.anim->Play("swing", PlayMode::StopSameLayer);
    EXPECT_FALSE(rig.anim->IsPlaying("slide")) << "same layer: Play stops the other";
    rig.anim->GetState("slide")->SetLayer(1);
    rig.anim->Play("slide");
    EXPECT_TRUE(rig.anim->IsPlaying("swing")) << "another layer: both play";
    rt.StepFrames(30, kFrame);
    rig.anim->Rewind("slide");
    EXPECT_FLOAT_EQ(rig.anim->GetState("slide")->Time(), 0.0f);
    EXPECT_TRUE(rig.anim->IsPlaying("slide"));
    rig.anim->Stop("slide");
    EXPECT_FALSE(rig.anim->IsPlaying("slide"));
    EXPECT_TRUE(rig.anim->IsPlaying("swing"));
    // Swing goes on playing through the next ten frames but turns just the arm, so a change in the
    // root's position could come from slide alone.
    const Vector3 kept = rig.figure->GetTransform().LocalPosition();
    rt.StepFrames(10, kFrame);
    EXPECT_EQ(rig.figure->GetTransform().LocalPosition(), kept) << "a stopped clip leaves its pose alone";
    rig.anim->Stop();
    EXPECT_FALSE(rig.anim->IsPlaying());
}

// Unlike Stop, disabling a state keeps its time: 12 frames bring it to 0.2 s, 12 disabled frames
// add nothing, and 12 more after enabling bring it to 0.4 s.
TEST(AnimationControl, DisabledStatePausesWhereItIs) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.anim->Play("slide");
    rt.StepFrames(12, kFrame);
    AnimationState* slide = rig.anim->GetState("slide");
    slide->SetEnabled(false);
    const float paused = slide->Time();
    rt.StepFrames(12, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(slide->Time(), paused);
    slide->SetEnabled(true);
    rt.StepFrames(12, kFrame);
    EXPECT_NEAR(slide->Time(), paused + 0.2f, 1e-4f);
}

// Checks two switches one after the other: first the object is inactive while its player is
// enabled, then the object is active while its player is disabled.
TEST(AnimationControl, AnInactiveObjectsPlayerDoesNotAdvance) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/swing"});
    rig.anim->Play("swing");
    rt.StepFrames(6, kFrame);
    const float before = rig.anim->GetState("swing")->Time();
    rig.figure->SetActive(false);
    rt.StepFrames(6, kFrame);
    EXPECT_FLOAT_EQ(rig.anim->GetState("swing")->Time(), before);
    // The player is disabled before the object is made active again. In the other order both would
    // be on for a moment, though no frame is stepped between the two calls.
    rig.anim->SetEnabled(false);
    rig.figure->SetActive(true);
    rt.StepFrames(6, kFrame);
    EXPECT_FLOAT_EQ(rig.anim->GetState("swing")->Time(), before);
}

// Binding goes by property, not by whole transform: the arm's rotation is driven while its
// position and scale keep what was set by hand. The comparisons are exact because nothing may
// write these values at all, not even the same value recomputed.
TEST(AnimationControl, UnanimatedPropertiesKeepTheirValues) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/swing"});
    rig.chest->SetLocalPosition(Vector3(0.0f, 3.0f, 0.0f));
    rig.armR->SetLocalPosition(Vector3(7.0f, 0.0f, 0.0f));
    rig.armR->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    rig.anim->Play("swing");
    rt.StepFrames(20, kFrame);
    // Shows that the clip is really being applied; without this the checks below would also pass
    // on a player that does nothing.
    EXPECT_GT(Math::Angle(rig.armR->LocalRotation(), Math::Identity()), 1.0f) << "the arm swings";
    EXPECT_EQ(rig.chest->LocalPosition(), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(rig.armR->LocalPosition(), Vector3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(rig.armR->LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
}

// Clips are kept under the name given to AddClip, which may differ from the clip's own. Putting
// hold under "swing" leaves the count at 2 and stops the state that was playing, while bounce
// added as "extra" is found by that name alone.
TEST(AnimationControl, DefaultClipAndClipCount) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/swing", "test/slide"});
    EXPECT_EQ(rig.anim->GetClipCount(), 2);
    EXPECT_TRUE(rig.anim->Play());
    EXPECT_TRUE(rig.anim->IsPlaying("swing")) << "the first clip added is the default";
    // Adding a clip under a name that exists replaces that clip.
    AnimationState* replaced = rig.anim->AddClip(AnimationClip::Load("test/hold"), "swing");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(rig.anim->GetClipCount(), 2);
    EXPECT_EQ(replaced->Clip().Name(), "hold");
    EXPECT_FALSE(rig.anim->IsPlaying("swing"));
    EXPECT_NE(rig.anim->AddClip(AnimationClip::Load("test/bounce"), "extra"), nullptr);
    EXPECT_EQ(rig.anim->GetClipCount(), 3);
    EXPECT_TRUE(rig.anim->HasClip("extra"));
    EXPECT_FALSE(rig.anim->HasClip("bounce"));
}

// The message is logged once per player, not once per call. A null clip is refused with a null
// state, and stepping a player that has no clips must simply do nothing.
TEST(AnimationControl, APlayerWithoutClipsSaysSoOnce) {
    LogCapture log;
    Runtime rt;
    Animation* anim = rt.CreateGameObject("Empty")->AddComponent<Animation>();
    EXPECT_FALSE(anim->Play());
    EXPECT_FALSE(anim->Play());
    EXPECT_EQ(log.Count("'Empty' has no default clip"), 1);
    EXPECT_EQ(anim->AddClip(nullptr), nullptr);
    rt.StepFrames(2, kFrame);
}

namespace {

// Wraps a call to the player, so that one loop can put functions with different arguments and
// results through the same checks. Those that return something check it inside the lambda.
struct MissingNameCall {
    const char* what;
    std::function<void(Animation&)> call;
};

}  // namespace

// Every entry gets a fresh Runtime and player, because a name already reported would keep the next
// entry's message from being logged.
TEST(AnimationNames, EveryCallWithAMissingNameLogsOnceAndDoesNothingElse) {
    const MissingNameCall calls[] = {
        {"Play", [](Animation& a) { EXPECT_FALSE(a.Play("nope")); }},
        {"CrossFade", [](Animation& a) { a.CrossFade("nope", 0.2f); }},
        {"CrossFadeQueued",
         [](Animation& a) { EXPECT_EQ(a.CrossFadeQueued("nope", 0.2f, QueueMode::PlayNow), nullptr); }},
        {"PlayQueued", [](Animation& a) { EXPECT_EQ(a.PlayQueued("nope"), nullptr); }},
        {"Blend", [](Animation& a) { a.Blend("nope", 1.0f, 0.1f); }},
        {"Stop", [](Animation& a) { a.Stop("nope"); }},
        {"Rewind", [](Animation& a) { a.Rewind("nope"); }},
        {"IsPlaying", [](Animation& a) { EXPECT_FALSE(a.IsPlaying("nope")); }},
        {"GetState", [](Animation& a) { EXPECT_EQ(a.GetState("nope"), nullptr); }},
        {"SampleAt", [](Animation& a) { EXPECT_FALSE(a.SampleAt("nope", 0.1f)); }},
    };
    for (const MissingNameCall& c : calls) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Runtime rt;
        AnimationTestRig rig(rt, {"test/swing"}, "Hero");
        rig.anim->Play("swing");
        rt.StepFrames(6, kFrame);
        AnimationState* swing = rig.anim->GetState("swing");
        // No frame is stepped between these readings and the checks, so time and pose can be
        // compared with what they were: any difference comes from the calls.
        const float time = swing->Time();
        const Quaternion pose = rig.armR->LocalRotation();
        c.call(*rig.anim);
        c.call(*rig.anim);
        EXPECT_EQ(log.Count("ANIMATION: 'Hero' has no clip 'nope'"), 1);
        // Together with the count above this means the one message is also the only error, so the
        // second call adds nothing under another wording.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(rig.anim->IsPlaying("swing"));
        // CrossFade and Blend would be the ones to disturb this: a fade to a name that does not
        // exist must not begin to fade out what plays.
        EXPECT_FLOAT_EQ(swing->Weight(), 1.0f);
        EXPECT_FLOAT_EQ(swing->Time(), time);
        EXPECT_EQ(rig.armR->LocalRotation(), pose);
        // Guards the two queued calls, which must not leave a copy of a state behind when there is
        // no clip to queue.
        EXPECT_EQ(rig.anim->QueuedCopyCount(), 0);
        EXPECT_EQ(rig.anim->GetClipCount(), 1);
    }
}

// What has been reported is remembered by player and by name: nine calls in three rounds give
// three messages, and A having reported walkSword does not silence B.
TEST(AnimationNames, EachMissingNameIsLoggedOncePerPlayer) {
    LogCapture log;
    Runtime rt;
    AnimationTestRig a(rt, {"test/swing"}, "A");
    AnimationTestRig b(rt, {"test/swing"}, "B");
    for (int i = 0; i < 3; ++i) {
        a.anim->Play("walkSword");
        a.anim->Play("runSword");
        b.anim->Play("walkSword");
    }
    EXPECT_EQ(log.Count("'A' has no clip 'walkSword'"), 1);
    EXPECT_EQ(log.Count("'A' has no clip 'runSword'"), 1);
    EXPECT_EQ(log.Count("'B' has no clip 'walkSword'"), 1);
}

TEST(AnimationBinding, AMissingBoneIsLoggedOnceAndTheRestPlays) {
    LogCapture log;
    Runtime rt;
    GameObject* bare = rt.CreateGameObject("Bare");
    // The figure gets Hips but no Chest below it, so hold finds its bone while swing's path breaks
    // off at the second step.
    rt.CreateGameObject("Hips", &bare->GetTransform());
    Animation* anim = bare->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Load("test/swing"));
    anim->AddClip(AnimationClip::Load("test/hold"));
    anim->Play("swing");
    // A layer of its own keeps Play from stopping swing, so the clip with the missing bone and the
    // one that can be posed run side by side.
    anim->GetState("hold")->SetLayer(1);
    anim->Play("hold");
    // 40 frames are 0.667 s, past hold's 0.5 s, so the hips rest at 2. They also give the missing
    // path 40 chances to be logged again.
    rt.StepFrames(40, kFrame);
    EXPECT_EQ(log.Count("animates 'Hips/Chest/ArmR', which 'Bare' does not have"), 1);
    EXPECT_NEAR(bare->GetTransform().Find("Hips")->LocalPosition().y, 2.0f, 1e-5f);
}

TEST(AnimationBinding, AnimatedObjectsThatAreDestroyedAreLeftAlone) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/swing", "test/fadeout"});
    rig.anim->Play("swing");
    rig.anim->GetState("fadeout")->SetLayer(1);
    rig.anim->Play("fadeout");
    // Lets both clips write to their targets before these go, so the destruction hits a player
    // that is already in use.
    rt.StepFrames(3, kFrame);
    rt.Destroy(&rig.armR->GetGameObject());
    rt.Destroy(&rig.sword->GetGameObject());
    rt.StepFrames(30, kFrame);
    EXPECT_TRUE(rig.anim->IsPlaying("swing"));
}

TEST(AnimationBinding, RebindFindsBonesAddedLater) {
    Runtime rt;
    GameObject* figure = rt.CreateGameObject("Late");
    Animation* anim = figure->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Load("test/hold"));
    anim->Play("hold");
    {
        // Hips does not exist yet, so these steps log the missing bone. The capture takes in that
        // expected message and ends with the block.
        LogCapture quiet;
        rt.StepFrames(2, kFrame);
    }
    Transform* hips = &rt.CreateGameObject("Hips", &figure->GetTransform())->GetTransform();
    // Has to come after Hips is created, since it is the call that looks the bones up again. The
    // clip has kept running meanwhile, and 42 frames in all (0.7 s) bring it past its 0.5 s end.
    anim->Rebind();
    rt.StepFrames(40, kFrame);
    EXPECT_NEAR(hips->LocalPosition().y, 2.0f, 1e-5f);
}

// The destroyed player stands between two others, so the step must neither skip the one after it
// nor advance it twice.
TEST(AnimationSystem, DestroyedPlayersLeaveTheStepAndTheOthersPlayOn) {
    Runtime rt;
    AnimationTestRig a(rt, {"test/swing"}, "A");
    AnimationTestRig b(rt, {"test/swing"}, "B");
    AnimationTestRig c(rt, {"test/swing"}, "C");
    for (Animation* anim : {a.anim, b.anim, c.anim})
        anim->Play("swing");
    rt.StepFrames(3, kFrame);
    AnimationSystem* system = rt.FindSubsystem<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->PlayerCount(), 3);
    rt.Destroy(b.figure);
    // The player count is read after one more frame, once the destruction has been carried
    // through.
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(system->PlayerCount(), 2);
    const float before = c.anim->GetState("swing")->Time();
    rt.StepFrames(3, kFrame);
    EXPECT_NEAR(c.anim->GetState("swing")->Time(), before + 3.0f * kFrame, 1e-5f);
    // A was started together with C and has run the same number of frames, so C's earlier time
    // serves for both. Seven frames in all are 0.117 s, well before swing repeats.
    EXPECT_NEAR(a.anim->GetState("swing")->Time(), before + 3.0f * kFrame, 1e-5f);
}

TEST(AnimationSystem, APlayerMadeDuringTheStepJoinsTheNextOne) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    AnimationTestRig* spawned = nullptr;
    // Owns the new rig beyond the callback that makes it. Declared after the Runtime and the first
    // rig, it is destroyed before both.
    std::unique_ptr<AnimationTestRig> holder;
    // Runs in the middle of the animation step, when the strike reaches its event, so the system
    // gains a player while it is going through the ones it has.
    rig.events->onCall = [&](const std::string&) {
        // The list type is spelled out because make_unique cannot deduce one from bare braces.
        holder = std::make_unique<AnimationTestRig>(rt, std::initializer_list<const char*>{"test/swing"}, "Spawned");
        spawned = holder.get();
        spawned->anim->Play("swing");
    };
    rig.anim->Play("strike");
    rt.StepFrames(9, kFrame);  // the strike's event at 0.1 s makes the new figure
    ASSERT_NE(spawned, nullptr);
    const float at = spawned->anim->GetState("swing")->Time();
    rt.StepFrames(2, kFrame);
    // Asks just for progress, not an exact time, so the test does not depend on which frame raised
    // the event.
    EXPECT_GT(spawned->anim->GetState("swing")->Time(), at);
    EXPECT_EQ(rt.FindSubsystem<AnimationSystem>()->PlayerCount(), 2);
}

// A player with more clips than fit one word of its set of playing states (70 names for two test
// clips): every way of starting a clip makes the step advance it and IsPlaying see it, every way of
// stopping one takes it out, wherever it stands among the others (first, last, either side of the
// 64th), and a clip that ends stops at its last frame.
TEST(AnimationControl, EveryWayOfStartingOrStoppingAClipReachesTheStep) {
    // Each start is paired with a different kind of stop. Both take the clip's name, though Stop
    // all and the cross-fade to "other" do not need it.
    const struct {
        const char* name;
        std::function<void(Animation&, const std::string&)> start;
        std::function<void(Animation&, const std::string&)> stop;
    } ways[] = {
        {"Play / Stop", [](Animation& a, const std::string& n) { a.Play(n); },
         [](Animation& a, const std::string& n) { a.Stop(n); }},
        {"CrossFade / Stop all", [](Animation& a, const std::string& n) { a.CrossFade(n, 0.1f); },
         [](Animation& a, const std::string&) { a.Stop(); }},
        {"Blend / fade out to a stop by another's cross-fade",
         [](Animation& a, const std::string& n) { a.Blend(n, 1.0f, 0.0f); },
         [](Animation& a, const std::string&) { a.CrossFade("other", 0.05f); }},
        {"SetEnabled on / off",
         [](Animation& a, const std::string& n) {
             // Enabling by hand goes round Play and Blend, which would see to the weight, so it is
             // set here; at weight 0 the arm would not be seen to move.
             a.GetState(n)->SetWeight(1.0f);
             a.GetState(n)->SetEnabled(true);
         },
         [](Animation& a, const std::string& n) { a.GetState(n)->SetEnabled(false); }},
        {"PlayQueued now / Stop", [](Animation& a, const std::string& n) { a.PlayQueued(n, QueueMode::PlayNow); },
         [](Animation& a, const std::string& n) { a.Stop(n); }},
    };
    // Clips are added in order, so 62 and 63 are the last two of the first 64, 64 and 65 the first
    // two after them, and "other" follows 69.
    for (const int index : {0, 62, 63, 64, 65, 69}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << ", clip " << index);
            Runtime rt;
            AnimationTestRig rig(rt, {});
            const AnimationClip* swing = AnimationClip::Load("test/swing");
            const AnimationClip* slide = AnimationClip::Load("test/slide");
            ASSERT_TRUE(swing && slide);
            for (int i = 0; i < 70; ++i)
                rig.anim->AddClip(swing, "swing" + std::to_string(i));
            rig.anim->AddClip(slide, "other");
            const std::string name = "swing" + std::to_string(index);
            // Steps the player while nothing plays, so the start below has to reach a step that
            // has already been running idle.
            rt.StepFrames(2, kFrame);
            EXPECT_FALSE(rig.anim->IsPlaying());

            way.start(*rig.anim, name);
            rt.StepFrames(6, kFrame);
            EXPECT_TRUE(rig.anim->IsPlaying(name));
            EXPECT_TRUE(rig.anim->IsPlaying());
            EXPECT_GT(Math::Angle(rig.armR->LocalRotation(), Math::Identity()), 1.0f) << "the arm swings";
            const Quaternion swung = rig.armR->LocalRotation();
            // Nine frames are 0.15 s, still inside the first quarter second in which the arm turns
            // one way, so the pose cannot match the earlier one by swinging back.
            rt.StepFrames(3, kFrame);
            EXPECT_NE(rig.armR->LocalRotation(), swung) << "and goes on swinging";

            way.stop(*rig.anim, name);
            // Ten frames are 0.167 s, enough for the 0.05 s cross-fade to finish and stop the
            // clip.
            rt.StepFrames(10, kFrame);
            // Asks by name, because after the cross-fade "other" is still playing. That clip moves
            // the root and not the arm, so the arm can be expected to stay still.
            EXPECT_FALSE(rig.anim->IsPlaying(name));
            const Quaternion left = rig.armR->LocalRotation();
            rt.StepFrames(3, kFrame);
            EXPECT_EQ(rig.armR->LocalRotation(), left) << "nothing moves the arm any more";
        }
    }
    // A once clip placed past the first word ends and stops by itself.
    Runtime rt;
    AnimationTestRig rig(rt, {});
    for (int i = 0; i < 70; ++i)
        rig.anim->AddClip(AnimationClip::Load("test/slide"), "slide" + std::to_string(i));
    rig.anim->Play("slide66");
    // 70 frames are 1.167 s, past slide's 1 s. The last frame has to be written before the state
    // is taken out, or x would stop short of 10.
    rt.StepFrames(70, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying());
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 10.0f, 1e-4f);
}
