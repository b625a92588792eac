// Clip events (operations called by name at a time in the clip), colour and active-flag tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;
using animtest::AnimationTestRig;

namespace {

// These tests step a rig through frames and count the operations its clips call, or read the
// colours and active flags its tracks write. A call falls due when playback passes the event's
// time, so frame counts are chosen to stop clearly before or after that moment. The rig's receiver
// records each name in order and can run a callback from inside the call, which lets a test alter
// the player in the middle of its update. Two tests build bare objects by hand instead, to see
// what is logged when nothing can receive the event or colour.
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

// 3 frames are 0.05 s, before the event; 9 are 0.15 s, after it; 60 run well past the clip's end
// at 0.5 s and must add no further call. No row stops at frame 6, where time and event would
// coincide and rounding would decide.
TEST(AnimationEvents, AOnceClipCallsItsEventOnceWhenItsTimeIsPassed) {
    const struct {
        int frames;
        int calls;
    } cases[] = {{3, 0}, {9, 1}, {60, 1}};  // "Swoosh" at 0.1 s
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        Runtime rt;
        AnimationTestRig rig(rt, {"test/strike"});
        rig.anim->Play("strike");
        rt.StepFrames(c.frames, kFrame);
        EXPECT_EQ(rig.events->Count("Swoosh"), c.calls);
    }
}

TEST(AnimationEvents, PlayingAgainCallsAgain) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    rig.anim->Play("strike");
    // 40 frames are 0.667 s, so the first run has ended before the second Play starts again from
    // 0.
    rt.StepFrames(40, kFrame);
    rig.anim->Play("strike");
    rt.StepFrames(40, kFrame);
    EXPECT_EQ(rig.events->Count("Swoosh"), 2);
}

TEST(AnimationEvents, LoopingClipsCallEachEventOncePerPass) {
    // "beats" is 1 s long with Start at 0, Quarter at 0.25, Half at 0.5 and End at 1.
    const struct {
        const char* what;
        float speed;
        WrapMode wrap;
        int frames;
        // Expected calls, from clip time 2.33. Looping passes Quarter at 0.25, 1.25 and 2.25 but
        // Half only at 0.5 and 1.5. Ping-pong meets Quarter at 0.25, at 1.75 on the way back and
        // at 2.25, and the turning points Start at 0 and 2 and End at 1. At double speed 70 frames
        // cover the same clip time as 140.
        int start, quarter, half, end;
    } cases[] = {
        // 2.33 s: passes start at 0, 1 and 2.
        {"loop", 1.0f, WrapMode::Loop, 140, 3, 3, 2, 2},
        {"loop at double speed", 2.0f, WrapMode::Loop, 70, 3, 3, 2, 2},
        // Out 0..1, back 1..2, out again: each turning point once; the others on both ways.
        {"ping-pong", 1.0f, WrapMode::PingPong, 140, 2, 3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        AnimationTestRig rig(rt, {"test/beats"});
        AnimationState* beats = rig.anim->GetState("beats");
        beats->SetSpeed(c.speed);
        beats->SetWrapMode(c.wrap);
        rig.anim->Play("beats");
        rt.StepFrames(c.frames, kFrame);
        EXPECT_EQ(rig.events->Count("Start"), c.start);
        EXPECT_EQ(rig.events->Count("Quarter"), c.quarter);
        EXPECT_EQ(rig.events->Count("Half"), c.half);
        EXPECT_EQ(rig.events->Count("End"), c.end);
    }
}

// The first step passes Start and Quarter together, the third passes nothing, and the fourth
// crosses the loop's seam: End at 1 must come before the Start of the next pass.
TEST(AnimationEvents, EventsPassedInOneFrameComeInTimeOrder) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/beats"});
    rig.anim->Play("beats");
    for (int i = 0; i < 4; ++i)
        rt.Step(0.3f);  // times 0.3, 0.6, 0.9, 1.2
    const std::vector<std::string> expected = {"Start", "Quarter", "Half", "End", "Start"};
    EXPECT_EQ(rig.events->calls, expected);
}

// The fade starts at 0.05 s and lasts 0.2 s, so strike is still running, at about three quarters
// of its weight, when it reaches "Swoosh" at 0.1 s. The call is held back because the clip is on
// its way out, not because it has stopped.
TEST(AnimationEvents, AClipBeingFadedOutCallsNoMoreEvents) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike", "test/poseA"});
    rig.anim->Play("strike");
    rt.StepFrames(3, kFrame);
    rig.anim->CrossFade("poseA", 0.2f);
    rt.StepFrames(30, kFrame);
    EXPECT_EQ(rig.events->Count("Swoosh"), 0);
}

TEST(AnimationEvents, AnEventMayChangeItsOwnPlayer) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    // Every strike restarts itself from its own event: each copy calls once, the old one fades.
    rig.events->onCall = [&](const std::string&) { rig.anim->CrossFadeQueued("strike", 0.05f, QueueMode::PlayNow); };
    rig.anim->Play("strike");
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        rt.StepFrames(1, kFrame);
        most = std::max(most, rig.anim->QueuedCopyCount());
    }
    // A run restarts at its event, 0.1 s in, so one second allows 10 calls at most. If every
    // restart loses a frame, a run takes 7 frames and 60 / 7 still gives 8.
    EXPECT_GE(rig.events->Count("Swoosh"), 8);
    EXPECT_LE(rig.events->Count("Swoosh"), 10);
    // The old run fades in 0.05 s, before the next event is due, so at most the fresh copy and one
    // fading copy exist together.
    EXPECT_LE(most, 2);
    rig.events->onCall = [&](const std::string&) { rig.anim->Stop(); };
    // 12 frames are enough for the current run to reach its event once more, and the Stop made
    // inside that call must leave nothing playing.
    rt.StepFrames(12, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying());
}

// Only the receiver is switched off; the clip plays on past its event, and the call is dropped.
TEST(AnimationEvents, ADisabledComponentIsNotCalled) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    rig.events->SetEnabled(false);
    rig.anim->Play("strike");
    rt.StepFrames(20, kFrame);
    EXPECT_EQ(rig.events->Count("Swoosh"), 0);
}

TEST(AnimationEvents, AnEventNobodyOffersIsLoggedOnce) {
    LogCapture log;
    Runtime rt;
    GameObject* mute = rt.CreateGameObject("Mute");
    Animation* anim = mute->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Load("test/strike"));
    // Three complete runs pass the event three times, yet only the first may write to the log.
    for (int i = 0; i < 3; ++i) {
        anim->Play("strike");
        rt.StepFrames(40, kFrame);
    }
    EXPECT_EQ(log.Count("calls 'Swoosh' at 0.1 s, but no component of 'Mute' has that operation"), 1);
}

TEST(AnimationTracks, ColoursAndActiveFlagsFollowTheClip) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/fadeout"});
    rig.anim->Play("fadeout");
    rt.StepFrames(15, kFrame);  // 0.25 s
    Color c = rig.tint->Get("_TintColor");
    EXPECT_NEAR(c.g, 0.75f, 1e-3f);
    EXPECT_NEAR(c.a, 0.75f, 1e-3f);
    EXPECT_TRUE(rig.sword->GetGameObject().ActiveSelf());
    rt.StepFrames(18, kFrame);  // 0.55 s
    EXPECT_FALSE(rig.sword->GetGameObject().ActiveSelf());
    // The clip ends at 1 s, and this goes to 1.55 s. The last pose stays after playback stops:
    // fully transparent red, sword inactive.
    rt.StepFrames(60, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying());
    c = rig.tint->Get("_TintColor");
    EXPECT_EQ(c, Color(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(rig.sword->GetGameObject().ActiveSelf());
    // Posing at time 0 puts everything back.
    rig.anim->SampleAt("fadeout", 0.0f);
    // The sword was inactive when sampled, so the active track has to reach objects that are
    // switched off, or nothing could turn them on again.
    EXPECT_TRUE(rig.sword->GetGameObject().ActiveSelf());
    EXPECT_EQ(rig.tint->Get("_TintColor"), Color::White());
}

TEST(AnimationTracks, AColourTrackOnAnObjectWithoutRendererIsLogged) {
    LogCapture log;
    Runtime rt;
    GameObject* figure = rt.CreateGameObject("Plain");
    // The names and nesting must match the track's path 'Hips/Chest/Sword', so that the object is
    // found and only its renderer is lacking.
    GameObject* hips = rt.CreateGameObject("Hips", &figure->GetTransform());
    GameObject* chest = rt.CreateGameObject("Chest", &hips->GetTransform());
    rt.CreateGameObject("Sword", &chest->GetTransform());
    Animation* anim = figure->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Load("test/fadeout"));
    anim->Play("fadeout");
    // 0.667 s is past the flag's change at 0.5 s, and the colour track has been applied in many
    // frames by then, yet one message is expected.
    rt.StepFrames(40, kFrame);
    EXPECT_EQ(log.Count("colours '_TintColor' of 'Hips/Chest/Sword', which has no renderer"), 1);
    EXPECT_FALSE(chest->GetTransform().Find("Sword")->GetGameObject().ActiveSelf()) << "the active track still runs";
}
