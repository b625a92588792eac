// Mixing clips: cross-fades, queued cross-fades, restarts through queued copies, layers, Blend,
// additive clips, and the queue's bounds.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;
using animtest::AnimationTestRig;

namespace {

// Each test builds a runtime and a rig, starts clips through Play, CrossFade, Blend or the queued
// calls, steps whole 60 Hz frames, then checks state weights, what still plays and the pose of the
// arm or figure. Expectations come from frame arithmetic: a fade or clip of t seconds takes t x 60
// frames, and checks usually sit a few frames past the boundary so that accumulated rounding
// cannot decide them. The calls only set up targets; apart from zero-length changes, weights and
// pose move when the runtime steps. The poses tell the clips apart: poseA puts the arm at the
// origin, poseB at x 10, strike at y 5.
constexpr float kFrame = 1.0f / 60.0f;

// The game's way to cross-fade: a clip that is already playing restarts through a queued copy.
void GameCrossFade(Animation& anim, std::string_view name, float fade) {
    // IsPlaying by name is also true while only a queued copy of the clip runs, so a third quick
    // call takes this branch too and gets another fresh copy.
    if (anim.IsPlaying(name))
        anim.CrossFadeQueued(name, fade, QueueMode::PlayNow);
    else
        anim.CrossFade(name, fade);
}

}  // namespace

// Both halves of the fade are measured from the frame after CrossFade. The single frame stepped
// before it proves the pose starts at poseA's x 0, so the later 5 and 10 can only come from poseB
// gaining weight.
TEST(AnimationCrossFade, ReachesFullWeightOverTheFade) {
    for (const float fade : {0.1f, 0.2f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "fade " << fade);
        Runtime rt;
        AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
        rig.anim->Play("poseA");
        rt.StepFrames(1, kFrame);
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, 0.0f);
        rig.anim->CrossFade("poseB", fade);
        // Half the fade in 60 Hz frames, rounded to the nearest: 0.1 s gives 3, 0.2 s gives 6, 0.5
        // s gives 15.
        const int half = static_cast<int>(fade * 30.0f + 0.5f);
        rt.StepFrames(half, kFrame);
        EXPECT_NEAR(rig.anim->GetState("poseB")->Weight(), 0.5f, 0.01f);
        EXPECT_NEAR(rig.anim->GetState("poseA")->Weight(), 0.5f, 0.01f);
        // Halfway, x is 0 x 0.5 + 10 x 0.5 = 5.
        EXPECT_NEAR(rig.armR->LocalPosition().x, 5.0f, 0.1f) << "the weights share the pose";
        // Two frames beyond the full fade (8 in total for 0.1 s), so that a weight left just short
        // of 1 by summed frame times has been finished and the old clip stopped.
        rt.StepFrames(half + 2, kFrame);
        EXPECT_FLOAT_EQ(rig.anim->GetState("poseB")->Weight(), 1.0f);
        EXPECT_FALSE(rig.anim->IsPlaying("poseA")) << "faded out, then stopped";
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, 10.0f);
    }
}

// "hold" sits on layer 1 and clamps at its end, so it cannot finish by itself within the 10
// frames; whether it still plays depends on the mode alone. Those frames last 0.167 s, well past
// the 0.1 s fade, and the final check expects true for StopSameLayer and false for StopAll.
TEST(AnimationCrossFade, FadesOutOnlyItsOwnLayerUnlessAskedToStopAll) {
    for (const PlayMode mode : {PlayMode::StopSameLayer, PlayMode::StopAll}) {
        Runtime rt;
        AnimationTestRig rig(rt, {"test/poseA", "test/poseB", "test/hold"});
        rig.anim->GetState("hold")->SetLayer(1);
        rig.anim->Play("poseA");
        rig.anim->Play("hold");
        rig.anim->CrossFade("poseB", 0.1f, mode);
        rt.StepFrames(10, kFrame);
        EXPECT_FALSE(rig.anim->IsPlaying("poseA"));
        EXPECT_TRUE(rig.anim->IsPlaying("poseB"));
        EXPECT_EQ(rig.anim->IsPlaying("hold"), mode == PlayMode::StopSameLayer);
    }
}

// No frame is stepped here: with a zero fade the old clip must be stopped and the new one at full
// weight when the call returns.
TEST(AnimationCrossFade, ZeroFadeIsAPlay) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
    rig.anim->Play("poseA");
    rig.anim->CrossFade("poseB", 0.0f);
    EXPECT_FALSE(rig.anim->IsPlaying("poseA"));
    EXPECT_FLOAT_EQ(rig.anim->GetState("poseB")->Weight(), 1.0f);
}

TEST(AnimationQueue, QueuedClipWaitsForTheOthersOfItsLayerThenReachesFullWeight) {
    // "strike" plays once for 0.5 s; the queued clip starts its fade so as to be in when it ends.
    for (const float fade : {0.0f, 0.1f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "fade " << fade);
        Runtime rt;
        AnimationTestRig rig(rt, {"test/strike", "test/poseB"});
        rig.anim->Play("strike");
        AnimationState* queued = fade > 0.0f ? rig.anim->CrossFadeQueued("poseB", fade, QueueMode::CompleteOthers)
                                             : rig.anim->PlayQueued("poseB", QueueMode::CompleteOthers);
        ASSERT_NE(queued, nullptr);
        // The queued call hands back a separate state, not the one GetState finds by name. The
        // test keeps that pointer because the copy's weight cannot be read through
        // GetState("poseB").
        EXPECT_TRUE(queued->IsQueuedCopy());
        EXPECT_TRUE(queued->IsWaitingInQueue());
        EXPECT_NE(queued, rig.anim->GetState("poseB"));
        // The frame on which the queued clip should begin: 30 without a fade, 24 for 0.1 s, 15 for
        // 0.25 s. The test looks 3 frames earlier, while the copy must still be waiting and must
        // add nothing to the pose.
        const int startFrame = static_cast<int>((0.5f - fade) * 60.0f);
        rt.StepFrames(startFrame - 3, kFrame);
        EXPECT_FALSE(rig.anim->IsPlaying("poseB"));
        EXPECT_TRUE(queued->IsWaitingInQueue());
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().y, 5.0f) << "the strike alone";
        // Together with the first stretch this makes 33 frames for every fade, for example 21 + 12
        // at 0.1 s. That is 0.55 s, just after strike's end at 0.5 s, so the fade has to be
        // complete by then rather than only starting.
        rt.StepFrames(static_cast<int>(fade * 60.0f) + 6, kFrame);
        EXPECT_FALSE(rig.anim->IsPlaying("strike"));
        EXPECT_TRUE(rig.anim->IsPlaying("poseB"));
        EXPECT_FLOAT_EQ(queued->Weight(), 1.0f);
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, 10.0f);
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().y, 0.0f);
    }
}

// Unlike a clip that waits for the others, this copy leaves the queue inside the call, with poseA
// still playing and before any frame is stepped; its time is therefore still 0. The 14 frames that
// follow last 0.233 s and outrun the 0.2 s fade.
TEST(AnimationQueue, PlayNowCrossFadesInAtOnce) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
    rig.anim->Play("poseA");
    rt.StepFrames(3, kFrame);
    AnimationState* copy = rig.anim->CrossFadeQueued("poseB", 0.2f, QueueMode::PlayNow);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsWaitingInQueue());
    EXPECT_TRUE(rig.anim->IsPlaying("poseB"));
    EXPECT_FLOAT_EQ(copy->Time(), 0.0f);
    rt.StepFrames(14, kFrame);
    EXPECT_FLOAT_EQ(copy->Weight(), 1.0f);
    EXPECT_FALSE(rig.anim->IsPlaying("poseA"));
    EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, 10.0f);
}

TEST(AnimationQueue, APlayingClipRestartsThroughAQueuedCrossFade) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseA", "test/strike"});
    rig.anim->Play("poseA");
    GameCrossFade(*rig.anim, "strike", 0.1f);
    // 12 frames bring the first run to 0.2 s, past its "Swoosh" at 0.1 s. The later count of 2
    // must therefore come from the copy, since the original has already made its call.
    rt.StepFrames(12, kFrame);
    AnimationState* original = rig.anim->GetState("strike");
    EXPECT_NEAR(original->Time(), 0.2f, 1e-4f);
    EXPECT_EQ(rig.events->Count("Swoosh"), 1);

    // strike is playing now, so the helper takes the queued path: the original keeps its own time
    // while fading out, and the copy starts from 0.
    GameCrossFade(*rig.anim, "strike", 0.1f);
    ASSERT_EQ(rig.anim->QueuedCopyCount(), 1);
    rt.StepFrames(1, kFrame);
    EXPECT_TRUE(rig.anim->IsPlaying("strike"));
    EXPECT_LT(original->Weight(), 1.0f) << "the old run fades out";
    // Ten frames since the restart are 0.167 s: the 0.1 s fade is over and the copy has passed its
    // own event, but not its end at 0.5 s.
    rt.StepFrames(9, kFrame);
    EXPECT_FALSE(original->IsEnabled()) << "and stops once it is out";
    EXPECT_TRUE(rig.anim->IsPlaying("strike")) << "the fresh copy plays on";
    EXPECT_EQ(rig.events->Count("Swoosh"), 2) << "the restarted run strikes again at 0.1 s";
    // 40 frames, or 0.667 s, after the restart the copy has run out, and its slot must be released
    // without any call to Stop.
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying("strike")) << "the copy plays once, 0.5 s from the restart";
    EXPECT_EQ(rig.events->Count("Swoosh"), 2);
    EXPECT_EQ(rig.anim->QueuedCopyCount(), 0) << "a finished copy goes back";
}

// A restart every 2 frames against a 0.1 s fade of 6 frames means about three older runs are still
// fading whenever a new one starts. The count must level off near there; if faded copies were not
// released, it would climb towards 300.
TEST(AnimationQueue, RepeatedRestartsKeepTheCopiesBounded) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        GameCrossFade(*rig.anim, "strike", 0.1f);
        rt.StepFrames(2, kFrame);
        most = std::max(most, rig.anim->QueuedCopyCount());
    }
    EXPECT_LE(most, 5) << "copies that faded out are reused";
    // One second without restarts outlasts the 0.5 s clip, so the last copy ends by itself and
    // nothing is left playing under any name.
    rt.StepFrames(60, kFrame);
    EXPECT_EQ(rig.anim->QueuedCopyCount(), 0);
    EXPECT_FALSE(rig.anim->IsPlaying());
}

TEST(AnimationQueue, ClipsQueuedBehindALoopAreCapped) {
    LogCapture log;
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
    rig.anim->Play("poseA");  // loops: never completes by itself
    // No frame is stepped between the 100 requests, so the cap has to be enforced in the call
    // itself and not while the queue is being updated.
    for (int i = 0; i < 100; ++i)
        rig.anim->PlayQueued("poseB");
    EXPECT_LE(rig.anim->QueuedCopyCount(), 32);
    EXPECT_GT(log.Count("clips queued"), 0);
    // Stopping just the loop must leave the waiting copies in place; the queue is only emptied by
    // the Stop without a name further down.
    rig.anim->Stop("poseA");
    rt.StepFrames(1, kFrame);
    EXPECT_TRUE(rig.anim->IsPlaying("poseB")) << "once the loop is stopped the queue moves on";
    rig.anim->Stop();
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(rig.anim->QueuedCopyCount(), 0);
}

TEST(AnimationLayers, AHigherLayerTakesPrecedenceWhateverTheOrder) {
    // poseA is started first in every row. The rows {1, 0} and {3, 2} let it win over the later
    // poseB, so start order cannot be what decides, and {0, 5} shows that layers need not be
    // adjacent.
    const struct {
        int layerA;
        int layerB;
        float x;  // poseA puts the arm at x 0, poseB at x 10
    } cases[] = {{0, 1, 10.0f}, {1, 0, 0.0f}, {3, 2, 0.0f}, {0, 5, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "poseA on " << c.layerA << ", poseB on " << c.layerB);
        Runtime rt;
        AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
        rig.anim->GetState("poseA")->SetLayer(c.layerA);
        rig.anim->GetState("poseB")->SetLayer(c.layerB);
        rig.anim->Play("poseA");
        rig.anim->Play("poseB");
        rt.StepFrames(2, kFrame);
        EXPECT_TRUE(rig.anim->IsPlaying("poseA"));
        EXPECT_TRUE(rig.anim->IsPlaying("poseB"));
        EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, c.x);
    }
}

// strike animates scale and poseB does not. Once strike ends, the position returns to poseB's,
// while the scale keeps the last value written because no remaining clip writes it.
TEST(AnimationLayers, AHigherLayerHidesTheLowerOnlyWhileItPlays) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseB", "test/strike"});
    rig.anim->GetState("strike")->SetLayer(1);
    rig.anim->Play("poseB");
    rig.anim->Play("strike");
    rt.StepFrames(1, kFrame);
    EXPECT_EQ(rig.armR->LocalPosition(), Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(rig.armR->LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    rt.StepFrames(40, kFrame);
    EXPECT_FALSE(rig.anim->IsPlaying("strike"));
    EXPECT_EQ(rig.armR->LocalPosition(), Vector3(10.0f, 0.0f, 0.0f)) << "the lower layer shows again";
    EXPECT_EQ(rig.armR->LocalScale(), Vector3(2.0f, 2.0f, 2.0f)) << "scale, which it does not animate, stays";
}

TEST(AnimationLayers, AHigherLayerAtPartWeightLeavesTheRestToTheLower) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseB", "test/strike"});
    rig.anim->GetState("strike")->SetLayer(1);
    rig.anim->Play("poseB");
    // Blend alone is enough to make strike contribute; it is never started with Play. The higher
    // layer takes its 0.5 and poseB the remaining half: x = 10 x 0.5 = 5 and y = 5 x 0.5 = 2.5.
    rig.anim->Blend("strike", 0.5f, 0.0f);
    EXPECT_EQ(0.5f, rig.anim->GetState("strike")->Weight()) << "a blend of no length takes effect at once";
    rt.StepFrames(1, kFrame);
    EXPECT_NEAR(rig.armR->LocalPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(rig.armR->LocalPosition().y, 2.5f, 1e-5f);
}

TEST(AnimationBlend, BlendMovesOneWeightAndLeavesTheOthers) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/poseA", "test/poseB"});
    rig.anim->Play("poseA");
    rig.anim->Blend("poseB", 0.5f, 0.2f);
    // The blend to 0.5 takes 12 frames, so 6 frames reach 0.25. The 14 after that pass the target,
    // where the weight must stop.
    rt.StepFrames(6, kFrame);
    EXPECT_NEAR(rig.anim->GetState("poseB")->Weight(), 0.25f, 1e-4f);
    rt.StepFrames(14, kFrame);
    EXPECT_FLOAT_EQ(rig.anim->GetState("poseA")->Weight(), 1.0f);
    EXPECT_FLOAT_EQ(rig.anim->GetState("poseB")->Weight(), 0.5f);
    // Weights above 1 in one layer share it: (0 x 1 + 10 x 0.5) / 1.5.
    EXPECT_NEAR(rig.armR->LocalPosition().x, 10.0f / 3.0f, 1e-4f);
    rig.anim->Blend("poseB", 0.0f, 0.1f);
    rt.StepFrames(8, kFrame);
    EXPECT_FLOAT_EQ(rig.anim->GetState("poseB")->Weight(), 0.0f);
    EXPECT_FLOAT_EQ(rig.armR->LocalPosition().x, 0.0f);
}

// slide moves the figure 10 units along x in 1 s. The figure's own z of 5 must survive, as the
// clip is added to the pose it had. Over 30 frames x is 5 and over 45 it is 7.5; adding each
// frame's offset onto the previous frame's result would run far beyond that.
TEST(AnimationBlend, AnAdditiveClipAddsItsMotionWithoutPilingUp) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.figure->GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, 5.0f));
    rig.anim->GetState("slide")->SetBlendMode(AnimationBlendMode::Additive);
    rig.anim->Play("slide");
    rt.StepFrames(30, kFrame);
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.figure->GetTransform().LocalPosition().z, 5.0f);
    rt.StepFrames(15, kFrame);
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 7.5f, 1e-3f);
}
