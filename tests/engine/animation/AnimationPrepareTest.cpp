// A player prepared ahead of time (states, copies and rig bindings made while its object is still
// switched off) plays exactly as one that is not: same pose, same events, same queued copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;
using animtest::AnimationTestRig;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Outcome {
    Vector3 armPosition{0.0f};
    Vector3 armScale{0.0f};
    int swooshes = 0;
    bool playing = false;
};

// The rig starts switched off (its components not yet woken), is prepared or not, is switched on
// and strikes twice, the second strike a queued copy.
Outcome StrikeAfterSwitchingOn(bool prepare) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike", "test/slide"});
    rig.figure->SetActive(false);
    rt.Step(kFrame);
    if (prepare)
        rig.anim->Prepare();
    rt.Step(kFrame);
    rig.figure->SetActive(true);
    rig.anim->Play("strike");
    rt.StepFrames(12, kFrame);
    rig.anim->CrossFadeQueued("strike", 0.05f, QueueMode::PlayNow);
    rt.StepFrames(12, kFrame);
    Outcome o;
    o.armPosition = rig.armR->LocalPosition();
    o.armScale = rig.armR->LocalScale();
    o.swooshes = rig.events->Count("Swoosh");
    o.playing = rig.anim->IsPlaying("strike");
    return o;
}

}  // namespace

TEST(AnimationPrepare, APreparedPlayerOnASwitchedOffObjectPlaysAsAnUnpreparedOne) {
    const Outcome plain = StrikeAfterSwitchingOn(false);
    const Outcome prepared = StrikeAfterSwitchingOn(true);
    EXPECT_EQ(plain.swooshes, 2) << "each strike calls its event once";
    EXPECT_EQ(prepared.swooshes, plain.swooshes);
    EXPECT_EQ(prepared.playing, plain.playing);
    EXPECT_FLOAT_EQ(prepared.armPosition.y, plain.armPosition.y);
    EXPECT_FLOAT_EQ(prepared.armScale.x, plain.armScale.x);
    EXPECT_FLOAT_EQ(plain.armPosition.y, 5.0f);
}

TEST(AnimationPrepare, PreparingTwiceOrAfterWakingChangesNothing) {
    Runtime rt;
    AnimationTestRig rig(rt, {"test/slide"});
    rig.anim->Prepare();
    rig.anim->Prepare();
    EXPECT_EQ(rig.anim->GetClipCount(), 1);
    rig.anim->Play("slide");
    rt.StepFrames(30, kFrame);
    rig.anim->Prepare();
    rt.StepFrames(30, kFrame);
    EXPECT_NEAR(rig.figure->GetTransform().LocalPosition().x, 10.0f, 0.2f);
}

// ---- bound when the scene has loaded ------------------------------------------------------

struct LoadCase {
    const char* name;
    bool armThereAtLoad;  // the animated arm has its name when the scene has loaded
    bool armThereLater;   // ... or gets it before the first frame (a script setting the scene up)
    int errors;           // what the player reports about the arm
};

class AnimationBoundAtLoad : public ::testing::TestWithParam<LoadCase> {};

// The load hook binds what it can find; what is not there yet is bound (or reported) by the first
// step as it always was: either way the strike plays the same and is reported at most once.
TEST_P(AnimationBoundAtLoad, PlaysAsIfBoundAtTheFirstStepAndReportsAMissingTargetOnce) {
    const LoadCase& c = GetParam();
    Runtime rt;
    AnimationTestRig rig(rt, {"test/strike"});
    GameObject& arm = rig.armR->GetGameObject();
    if (!c.armThereAtLoad)
        arm.SetName("Elsewhere");
    LogCapture log;
    rig.anim->OnSceneLoaded();
    if (c.armThereLater)
        arm.SetName("ArmR");
    rig.anim->Play("strike");
    rt.StepFrames(12, kFrame);
    const bool armThere = c.armThereAtLoad || c.armThereLater;
    EXPECT_FLOAT_EQ(rig.armR->LocalPosition().y, armThere ? 5.0f : 0.0f);
    EXPECT_EQ(rig.events->Count("Swoosh"), 1);
    EXPECT_EQ(log.Count("Hips/Chest/ArmR"), c.errors);
    rig.anim->OnSceneLoaded();  // a second load of nothing new binds nothing again
    rt.StepFrames(12, kFrame);
    EXPECT_EQ(log.Count("Hips/Chest/ArmR"), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationBoundAtLoad,
                         ::testing::Values(LoadCase{"AllThere", true, false, 0},
                                           LoadCase{"ArmNamedBeforeTheFirstFrame", false, true, 0},
                                           LoadCase{"ArmNeverThere", false, false, 1}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });
