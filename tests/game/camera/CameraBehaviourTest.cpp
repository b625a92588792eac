// The game camera: the eased follow (convergence per frame, snapping on long frames, where it rests
// and looks), snapping with Reset and Activate, camera clips that suspend the follow for their length
// after a 0.2 s delay, shake clips, and the slow-motion zoom that blends the time scale and the
// field of view and back. The rig comes from content, as the levels place it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraBehaviour.h"
#include "game/camera/CameraOffsetBehaviour.h"

using game::CameraBehaviour;

namespace {

// Steps a small runtime frame by frame and compares the rig's position, view, time scale and field
// of view with values worked out by hand. The CameraScene fixture places a hero at (10, 0, 10) and
// a rig that targets it, which fixes the one rest point, kRest, that the follow checks lean on.
// Each test runs at least one frame before it asks the rig for a move, clip, shake or blend,
// because the rig finds its parts on its first frame. It then steps past the moment at which the
// effect should show, and where sixtieths of a second do not land exactly on that moment it allows
// a frame and a half.
constexpr float kFrame = 1.0f / 60.0f;

// Each axis is checked by itself, so a miss names the axis as well as the text in `what`. The
// checks are non-fatal: the test goes on and reports the other axes too.
void ExpectNear(const ry::Vector3& want, const ry::Vector3& got, float tolerance, const std::string& what) {
    EXPECT_NEAR(want.x, got.x, tolerance) << what;
    EXPECT_NEAR(want.y, got.y, tolerance) << what;
    EXPECT_NEAR(want.z, got.z, tolerance) << what;
}

// A hero with its camera offset and the camera rig following it.
class CameraScene : public testing::Test {
protected:
    // The hero comes first because the rig is given it as Target before any frame runs. A failed
    // ASSERT here makes gtest skip the test body, so the tests can use rig and camera without null
    // checks.
    void SetUp() override {
        hero = rt.CreateGameObject("Hero");
        hero->GetTransform().SetPosition(ry::Vector3(10.0f, 0.0f, 10.0f));
        offset = hero->AddComponent<game::CameraOffsetBehaviour>();
        ry::GameObject* rigObject = ry::Instantiate(ry::Resources::Load("Prefabs/Camera/CameraRig"));
        ASSERT_NE(rigObject, nullptr);
        rig = rigObject->GetComponent<CameraBehaviour>();
        ASSERT_NE(rig, nullptr);
        rig->Target = ry::Ref<ry::GameObject>(hero);
        camera = rigObject->GetComponentInChildren<ry::Camera>();
        ASSERT_NE(camera, nullptr);
    }

    ry::Transform& Rig() { return rig->GetTransform(); }

    // A camera animation of `length` seconds on the rig's player; it moves a prop below the rig,
    // never the rig, so a still rig means the follow is off.
    void AddRigClip(const std::string& name, float length) {
        // Clips added by one test share a single Prop, since the track finds its object by the
        // path "Prop" below the rig.
        if (!Rig().Find("Prop"))
            rt.CreateGameObject("Prop", &Rig());
        std::vector<ry::ContentError> errors;
        // Two keys on one track: the prop goes from (0, 0, 0) at time 0 to (0, 1, 0) at `length`,
        // so the last key and the clip's length agree.
        const std::string text = "{\"name\": \"" + name + "\", \"length\": " + std::to_string(length) +
                                 ", \"wrap\": \"Once\", \"tracks\": [{\"path\": \"Prop\", \"position\": "
                                 "[[0, [0, 0, 0]], [" +
                                 std::to_string(length) + ", [0, 1, 0]]]}]}";
        clips.push_back(ry::AnimationClip::FromJson(text, name, errors));
        // A failed ASSERT leaves only this helper, so the calling test would carry on without the
        // clip being added.
        ASSERT_TRUE(errors.empty());
        rig->ParentAnimation->AddClip(clips.back().get(), name);
    }

    ry::Runtime rt;
    ry::GameObject* hero = nullptr;
    game::CameraOffsetBehaviour* offset = nullptr;
    CameraBehaviour* rig = nullptr;
    ry::Camera* camera = nullptr;
    // Owns the clips, as the rig's Animation is handed bare pointers. When a second clip makes the
    // vector grow, only the unique_ptrs move, so the pointer given out for the first stays valid.
    std::vector<std::unique_ptr<ry::AnimationClip>> clips;
};

const ry::Vector3 kRest(10.0f, 7.2f, 6.4f);  // 0.9 x (0, 8, -4) from the hero at (10, 0, 10)

}  // namespace

TEST_F(CameraScene, FollowClosesItsShareOfTheGapEachFrame) {
    // The share is four times the frame time, capped at 1. At 1/60 s it is 4/60 = 1/15; at 0.25 s
    // it reaches exactly 1, and at 0.3 s the cap keeps the rig from overshooting.
    struct Case {
        float frameTime;
        float share;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f / 15.0f},  // 60 fps: a = 4/60
        {1.0f / 30.0f, 2.0f / 15.0f},
        {0.25f, 1.0f},  // long frames snap
        {0.3f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame time " << c.frameTime);
        rt.Step(kFrame);  // first frame: the rig finds its parts
        // Starting from the origin makes the expected position after one frame simply kRest times
        // the share: at 60 fps about (0.67, 0.48, 0.43). It also wipes out where the previous case
        // left the rig.
        Rig().SetPosition(ry::Vector3(0.0f));
        rt.Step(c.frameTime);
        ExpectNear(kRest * c.share, Rig().Position(), 1e-3f, "one frame of easing");
        const ry::Vector3 before = Rig().Position();
        rt.Step(c.frameTime);
        // The second frame must close the same share of the gap that is left, not of the first
        // gap, which tells easing from moving at a constant speed.
        ExpectNear(before + (kRest - before) * c.share, Rig().Position(), 1e-3f, "the next frame");
    }
}

TEST_F(CameraScene, RigSettlesAboveAndBehindTheHeroLookingJustBeyondIt) {
    // Ten seconds of easing leave (14/15) to the power 600 of the gap, far below the tolerance.
    rt.StepFrames(600, kFrame);
    ExpectNear(kRest, Rig().Position(), 1e-3f, "rest position");
    // Looking along the rig's own horizontal heading, 0.7 units beyond the hero.
    const ry::Vector3 heading = ry::Math::Normalized(ry::Vector3(Rig().Forward().x, 0.0f, Rig().Forward().z));
    const ry::Vector3 lookAt = ry::Vector3(10.0f, 0.0f, 10.0f) + 0.7f * heading;
    // From (10, 7.2, 6.4) to (10, 0, 10.7) the view runs along (0, -7.2, 4.3). The heading is
    // taken from the rig itself here, so the check after this one is needed to pin it to +Z.
    ExpectNear(ry::Math::Normalized(lookAt - Rig().Position()), Rig().Forward(), 1e-3f, "view direction");
    ExpectNear(ry::Vector3(0.0f, 0.0f, 1.0f), heading, 1e-3f, "the camera does not turn with the hero");
}

TEST_F(CameraScene, ResetSnapsToTheFollowTargetsAtOnce) {
    rt.Step(kFrame);
    Rig().SetPosition(ry::Vector3(-50.0f, 3.0f, 2.0f));
    Rig().SetRotation(ry::Math::LookRotation(ry::Vector3(0.0f, 0.0f, 1.0f)));
    // No frame runs between Reset and the checks, so the easing cannot be what brings the rig from
    // (-50, 3, 2) to its rest point.
    rig->Reset();
    ExpectNear(kRest, Rig().Position(), 1e-4f, "position");
    const ry::Vector3 lookAt = ry::Vector3(10.0f, 0.0f, 10.7f);
    ExpectNear(ry::Math::Normalized(lookAt - kRest), Rig().Forward(), 1e-4f, "view");
}

TEST_F(CameraScene, ACameraClipHoldsTheRigFromItsStartForItsLength) {
    AddRigClip("gateOpens", 3.0f);
    rt.StepFrames(60, kFrame);
    const float requested = ry::Time::TimeSinceLevelLoad();
    rig->PlayCameraAnim("gateOpens", true, false);
    // The hero keeps walking, so a following rig keeps moving.
    float firstHeld = -1.0f, lastHeld = -1.0f;
    // Five seconds of frames cover the 0.2 s delay, the 3 s hold and the return of the follow. The
    // first and last frames without movement mark the two ends of the hold.
    for (int frame = 0; frame < 300; ++frame) {
        hero->GetTransform().Translate(ry::Vector3(0.02f, 0.0f, 0.0f));
        const ry::Vector3 before = Rig().Position();
        rt.Step(kFrame);
        const float t = ry::Time::TimeSinceLevelLoad() - requested;
        const bool moved = ry::Math::Distance(before, Rig().Position()) > 1e-6f;
        if (!moved) {
            if (firstHeld < 0.0f)
                firstHeld = t;
            lastHeld = t;
        }
        // The window stays 0.05 s, or three frames, inside the hold from 0.2 s to 3.2 s, so
        // rounding at either end cannot fail the check.
        if (t > 0.25f && t < 3.15f) {
            EXPECT_TRUE(rig->ParentAnimation->IsPlaying("gateOpens")) << t;
        }
    }
    EXPECT_NEAR(0.2f, firstHeld, 1.5f * kFrame);
    EXPECT_NEAR(3.2f, lastHeld, 1.5f * kFrame);
    EXPECT_FALSE(rig->IsFollowSuspended());
}

TEST_F(CameraScene, ASecondClipRequestRestartsTheHoldFromItsOwnStart) {
    AddRigClip("gateOpens", 3.0f);
    AddRigClip("bridgeFalls", 3.0f);
    rt.Step(kFrame);
    const float requested = ry::Time::TimeSinceLevelLoad();
    rig->PlayCameraAnim("gateOpens", true, false);
    rt.StepFrames(60, kFrame);  // 1 s later
    const float second = ry::Time::TimeSinceLevelLoad();
    rig->PlayCameraAnim("bridgeFalls", true, false);
    rt.StepFrames(30, kFrame);
    // The half second stepped since the second request is past its 0.2 s delay, so DisabledTime
    // now belongs to the second clip: 3.2 s after `second`, or 4.2 s after the first request.
    EXPECT_NEAR(second + 0.2f + 3.0f, rig->DisabledTime, 1.5f * kFrame);
    // At 3.5 s the first hold would be over, while the second still has about 0.7 s to run. Only a
    // hold that was replaced, not one that kept its old end, passes here.
    while (ry::Time::TimeSinceLevelLoad() - requested < 3.5f)
        rt.Step(kFrame);
    EXPECT_TRUE(rig->IsFollowSuspended()) << "the first clip's hold would have ended at 3.2 s";
    EXPECT_TRUE(rig->ParentAnimation->IsPlaying("bridgeFalls"));
    while (ry::Time::TimeSinceLevelLoad() - second < 3.3f)
        rt.Step(kFrame);
    EXPECT_FALSE(rig->IsFollowSuspended());
}

TEST_F(CameraScene, AClipWithoutOverrideBlendsInWhileTheFollowGoesOn) {
    AddRigClip("lookAround", 2.0f);
    rt.Step(kFrame);
    Rig().SetPosition(ry::Vector3(0.0f));
    rig->PlayCameraAnim("lookAround", false, true);
    ry::AnimationState* state = rig->ParentAnimation->GetState("lookAround");
    EXPECT_EQ(ry::AnimationBlendMode::Blend, state->GetBlendMode());
    rt.Step(kFrame);
    EXPECT_TRUE(rig->ParentAnimation->IsPlaying("lookAround"));
    // One frame closes 1/15 of the 13.9 units between the origin and kRest, about 0.93, so 0.1 is
    // a loose bound for a rig that follows.
    EXPECT_GT(ry::Math::Magnitude(Rig().Position()), 0.1f) << "still following";
    // With the frame above this makes 15 frames, 0.25 s of the 0.5 s fade.
    rt.StepFrames(14, kFrame);
    EXPECT_NEAR(0.5f, state->Weight(), 0.05f) << "half-way through a 0.5 s fade-in";
    EXPECT_FALSE(rig->IsFollowSuspended());
}

TEST_F(CameraScene, AnUnknownClipChangesNothing) {
    rt.Step(kFrame);
    rig->PlayCameraAnim("noSuchClip", true, false);
    rig->PlayCameraAnim("noSuchClip", false, false);
    // Checked before any frame runs: a routine left waiting out the 0.2 s delay would be counted
    // here. The half second stepped afterwards shows that no hold begins late either.
    EXPECT_EQ(0, rig->RunningRoutineCount());
    rt.StepFrames(30, kFrame);
    EXPECT_FALSE(rig->IsFollowSuspended());
}

TEST_F(CameraScene, ActivateEndsAHoldAndPutsTheRigDown) {
    AddRigClip("gateOpens", 3.0f);
    rt.Step(kFrame);
    rig->PlayCameraAnim("gateOpens", true, false);
    // Half a second is past the delay and well before the hold's end at 3.2 s, so it is Activate
    // that ends the hold.
    rt.StepFrames(30, kFrame);
    ASSERT_TRUE(rig->IsFollowSuspended());
    rig->Activate(ry::Vector3(0.0f, 5.0f, 0.0f), ry::Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(rig->IsFollowSuspended());
    ExpectNear(ry::Vector3(0.0f, 5.0f, 0.0f), Rig().Position(), 1e-5f, "placed");
    // The second argument of Activate is a point to look at, not a direction: (0, 0, 5) seen from
    // (0, 5, 0) gives (0, -5, 5).
    ExpectNear(ry::Math::Normalized(ry::Vector3(0.0f, -5.0f, 5.0f)), Rig().Forward(), 1e-4f, "looking");
    rt.Step(kFrame);
    EXPECT_GT(ry::Math::Distance(ry::Vector3(0.0f, 5.0f, 0.0f), Rig().Position()), 0.1f) << "following again";
}

TEST_F(CameraScene, ShakesPlayTheirClipsOnTheMainCamera) {
    struct Case {
        int level;  // -1: the injury shake
        const char* clip;
    };
    const Case cases[] = {{0, "shakeCombo1"}, {1, "shakeCombo2"}, {2, "shakeCombo3"}, {-1, "shakeInjury"}};
    rt.Step(kFrame);
    ry::Animation* shakes = rig->Animation.Get();
    ASSERT_NE(shakes, nullptr);
    EXPECT_NE(shakes, rig->ParentAnimation.Get()) << "shakes belong to the camera, camera clips to the rig";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        if (c.level < 0)
            rig->BigInjuryShake();
        else
            rig->ComboShake(c.level);
        EXPECT_TRUE(shakes->IsPlaying(c.clip));
        // A tenth of a second in, the camera must be off its rest place. The 60 frames after that
        // bring the total to 1.1 s, so each shake clip has to be over by then and must leave no
        // offset behind for the next one.
        rt.StepFrames(6, kFrame);
        EXPECT_GT(ry::Math::Magnitude(camera->GetTransform().LocalPosition()), 0.0f);
        rt.StepFrames(60, kFrame);
        EXPECT_FALSE(shakes->IsPlaying(c.clip));
        ExpectNear(ry::Vector3(0.0f), camera->GetTransform().LocalPosition(), 1e-5f, "back at rest");
    }
    // Capturing starts only now, so the message looked for can come from this one call. Level 3 is
    // just past the last combo shake, 2.
    ry::LogCapture log;
    rig->ComboShake(3);
    EXPECT_TRUE(log.Contains("no combo shake for level 3"));
    EXPECT_FALSE(shakes->IsPlaying());
}

TEST_F(CameraScene, CriticalStrikeSlowsAndZoomsThenComesBack) {
    rt.Step(kFrame);
    const float baseFov = camera->fieldOfView;
    ASSERT_FLOAT_EQ(baseFov, rig->BaseFov);
    // What the melee state asks for on a critical strike.
    rig->InterpolateTimeScale(0.25f, 0.5f);
    rig->InterpolateFov(25.0f, 0.5f);
    // The return has to be asked for last: InterpolateFov cancels a pending
    // InterpolateScaleFovBack, so invoking it earlier would leave the game slow.
    rig->Invoke("InterpolateScaleFovBack", 0.7f);
    float lowestScale = 1.0f, narrowestFov = baseFov;
    float previousScale = 1.0f;
    bool slowing = true, monotone = true;
    int frames = 0;
    for (; frames < 600; ++frames) {
        rt.Step(kFrame);
        const float scale = ry::Time::TimeScale();
        lowestScale = std::min(lowestScale, scale);
        narrowestFov = std::min(narrowestFov, camera->fieldOfView);
        // The first rise in scale ends the slowing phase; any fall after that clears `monotone`.
        // Equal values change neither, which lets the hold at 0.25 pass.
        if (slowing && scale > previousScale)
            slowing = false;
        if (!slowing && scale < previousScale)
            monotone = false;
        previousScale = scale;
        if (frames == 30) {
            EXPECT_NEAR(0.25f, scale, 1e-4f) << "slowed after 0.5 s";
            EXPECT_NEAR(25.0f, camera->fieldOfView, 1e-3f) << "zoomed after 0.5 s";
        }
        // ShiftOk and FovCameraOk are also true while the slow motion is being held, so without
        // the test on `slowing` the loop would stop before the way back.
        if (!slowing && rig->ShiftOk && rig->FovCameraOk)
            break;
    }
    EXPECT_FLOAT_EQ(0.25f, lowestScale);
    EXPECT_FLOAT_EQ(25.0f, narrowestFov);
    EXPECT_TRUE(monotone) << "down, hold, up";
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
    EXPECT_FLOAT_EQ(baseFov, camera->fieldOfView);
    // 0.5 s down, the rest of 0.7 s of game time at a quarter speed, 0.4 s back: about 2.5 s.
    EXPECT_GT(frames, 120);
    // Half a second down at an average scale of 0.625 uses 0.31 s of the 0.7 s of game time. The
    // other 0.39 s takes 1.55 s at quarter speed, and with 0.4 s back that makes 2.45 s, or about
    // 147 frames.
    EXPECT_LT(frames, 180);
}

TEST_F(CameraScene, ASlowMotionRequestBlendsToItsScaleAndOneBelowZeroToAStop) {
    struct Case {
        float scale;
        float halfWay;  // after half the blend time
        float end;
    };
    // Half-way from 1 to 0.25 is 0.625. The -1 case expects 0.5 at half time, the same as for 0,
    // so the target is raised to 0 before the blend; limiting only the result would give 0 there.
    const Case cases[] = {{0.25f, 0.625f, 0.25f}, {0.0f, 0.5f, 0.0f}, {-1.0f, 0.5f, 0.0f}};
    rt.Step(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // The half-way values count from normal speed, and the case before ended at 0.25 or 0.
        ry::Time::SetTimeScale(1.0f);
        rig->InterpolateTimeScale(c.scale, 0.5f);
        rt.StepFrames(15, kFrame);
        EXPECT_NEAR(c.halfWay, ry::Time::TimeScale(), 1e-3f);
        rt.StepFrames(30, kFrame);
        EXPECT_FLOAT_EQ(c.end, ry::Time::TimeScale());
        EXPECT_TRUE(rig->ShiftOk);
    }
    ry::Time::SetTimeScale(1.0f);
}

// Frames of an eighth of a second add up exactly, so these land on the very instant a hold or a
// blend ends.
TEST_F(CameraScene, AHoldLastsUpToAndIncludingItsEndInstant) {
    constexpr float kEighth = 0.125f;
    AddRigClip("gateOpens", 1.0f);
    rt.Step(kEighth);
    rig->PlayCameraAnim("gateOpens", true, false);
    rt.StepFrames(2, kEighth);  // the 0.2 s delay is over on the second frame
    const float end = rig->DisabledTime;
    // The clip starts on the second frame, 0.25 s after the request, and its hold counts from
    // there, not from the exact 0.2 s.
    ASSERT_FLOAT_EQ(ry::Time::TimeSinceLevelLoad() + 1.0f, end);
    while (ry::Time::TimeSinceLevelLoad() < end)
        rt.Step(kEighth);
    // Exact equality is meant: had the clock stepped over `end`, the next check would be about a
    // later instant.
    ASSERT_EQ(end, ry::Time::TimeSinceLevelLoad());
    EXPECT_TRUE(rig->IsFollowSuspended()) << "held on its last instant";
    rt.Step(kEighth);
    EXPECT_FALSE(rig->IsFollowSuspended());
}

TEST_F(CameraScene, ABlendIsOverOnTheFrameItsTimeIsReached) {
    constexpr float kEighth = 0.125f;
    rt.Step(kEighth);
    rig->InterpolateTimeScale(0.5f, 0.25f);
    rig->InterpolateFov(25.0f, 0.25f);
    // One eighth is half of the 0.25 s blend, so both flags must still be down; the second eighth
    // reaches the full time exactly.
    rt.Step(kEighth);
    EXPECT_FALSE(rig->ShiftOk);
    EXPECT_FALSE(rig->FovCameraOk);
    rt.Step(kEighth);
    EXPECT_TRUE(rig->ShiftOk) << "nothing pending once the quarter second is up";
    EXPECT_TRUE(rig->FovCameraOk);
    EXPECT_FLOAT_EQ(0.5f, ry::Time::TimeScale());
    EXPECT_FLOAT_EQ(25.0f, camera->fieldOfView);
    ry::Time::SetTimeScale(1.0f);
}

TEST_F(CameraScene, ANewRequestCancelsThePendingReturn) {
    rt.Step(kFrame);
    rig->InterpolateTimeScale(0.25f, 0.5f);
    rig->Invoke("InterpolateScaleFovBack", 0.1f);
    EXPECT_TRUE(rig->IsInvoking("InterpolateScaleFovBack"));
    rig->InterpolateFov(25.0f, 0.5f);
    EXPECT_FALSE(rig->IsInvoking("InterpolateScaleFovBack"));
    // Two seconds are far more than the 0.1 s return would have needed, so a scale still at 0.25
    // shows that it never ran.
    rt.StepFrames(120, kFrame);
    EXPECT_FLOAT_EQ(0.25f, ry::Time::TimeScale()) << "no return was asked for any more";
}

TEST_F(CameraScene, SomeoneElseSettingTheTimeScaleTakesItOverFromTheBlend) {
    struct Case {
        const char* who;
        float scale;
    };
    const Case cases[] = {{"pause", 0.0f}, {"bow state ends", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        rt.Step(kFrame);
        rig->InterpolateTimeScale(0.25f, 0.5f);
        // Ten frames are a third of the blend, with the scale near 0.75, so the outside change
        // comes in the middle of it.
        rt.StepFrames(10, kFrame);
        ASSERT_LT(ry::Time::TimeScale(), 1.0f);
        ry::Time::SetTimeScale(c.scale);
        // The blend's own time runs out during this second; if it still wrote the scale, the
        // result would be 0.25.
        rt.StepFrames(60, kFrame);
        EXPECT_FLOAT_EQ(c.scale, ry::Time::TimeScale());
        EXPECT_TRUE(rig->ShiftOk);
        ry::Time::SetTimeScale(1.0f);
    }
}

TEST_F(CameraScene, ARigDestroyedInSlowMotionLeavesNormalSpeed) {
    rt.Step(kFrame);
    rig->InterpolateTimeScale(0.25f, 0.5f);
    // The 0.5 s blend is over after 40 frames, so the rig has to undo a finished slow motion, not
    // just drop a running one.
    rt.StepFrames(40, kFrame);
    ASSERT_FLOAT_EQ(0.25f, ry::Time::TimeScale());
    ry::Destroy(&rig->GetGameObject());
    rt.Step(kFrame);
    EXPECT_EQ(nullptr, CameraBehaviour::Instance());
    EXPECT_FLOAT_EQ(1.0f, ry::Time::TimeScale());
}

TEST_F(CameraScene, TheHerosOffsetObjectTurnsWithActivateAndGoesWithTheHero) {
    rt.Step(kFrame);
    ry::GameObject* offsetObject = offset->OffsetObject();
    ASSERT_NE(offsetObject, nullptr);
    EXPECT_EQ("CameraOffset", offsetObject->Name());
    EXPECT_EQ(nullptr, offsetObject->GetTransform().Parent());
    // The object's position holds the bare offset, not a place near the hero, who stands at (10,
    // 0, 10).
    ExpectNear(ry::Vector3(0.0f, 8.0f, -4.0f), offsetObject->GetTransform().Position(), 1e-5f, "offset");

    ry::GameObject* facingX = rt.CreateGameObject("SpawnFacingX");
    facingX->GetTransform().SetRotation(ry::Math::LookRotation(ry::Vector3(1.0f, 0.0f, 0.0f)));
    offset->Activate(facingX->GetTransform());
    // Turning from +Z to +X carries the 4 units behind from -Z to -X, while the height stays 8.
    // The rig then belongs at (6.4, 7.2, 10).
    ExpectNear(ry::Vector3(-4.0f, 8.0f, 0.0f), offsetObject->GetTransform().Position(), 1e-4f, "turned offset");
    ExpectNear(ry::Vector3(10.0f, 0.0f, 10.0f) + 0.9f * ry::Vector3(-4.0f, 8.0f, 0.0f), Rig().Position(), 1e-4f,
               "the camera snapped behind the new heading");

    // The offset object has no parent, so it would not go with the hero as a child does. A Ref is
    // used to look afterwards, as the bare pointer must not be followed once the object is gone.
    const ry::Ref<ry::GameObject> held(offsetObject);
    ry::Destroy(hero);
    rt.Step(kFrame);
    EXPECT_TRUE(held.IsEmpty());
}
