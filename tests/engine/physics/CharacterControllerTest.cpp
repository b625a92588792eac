#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace ry;
using test::CapsuleClearance;
using test::PhysicsFixture;

namespace {

class Controller : public PhysicsFixture {
public:
    // A walking frame as the game moves characters: the horizontal step and a pull down.
    CollisionFlags Walk(CharacterController* cc, const Vector3& velocity, float dt) {
        const CollisionFlags flags = cc->Move(velocity * dt + Vector3(0.0f, -9.0f * dt, 0.0f));
        rt.Step(dt);
        return flags;
    }
};

}  // namespace

// ---- walls ----------------------------------------------------------------------------------

TEST_F(Controller, StopsAtAWallWithoutEnteringIt) {
    Ground();
    const Vector3 wallCenter(0.0f, 1.5f, 3.0f);
    const Vector3 wallSize(4.0f, 3.0f, 1.0f);  // near face at z = 2.5
    Box("Wall", wallCenter, wallSize);
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 60; ++i) {
        flags = Walk(cc, Vector3(0.0f, 0.0f, 6.0f), kFrame);
        ASSERT_GE(CapsuleClearance(*cc, wallCenter, wallSize), -1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).z, 2.0f, 0.05f);  // the capsule's front rests on the wall, a skin apart
    EXPECT_NEAR(Feet(cc).x, 0.0f, 1e-3f);  // head-on: no sideways drift
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
}

TEST_F(Controller, SlidesAlongAWallAndOffItsEnd) {
    Ground();
    const Vector3 wallCenter(0.0f, 1.5f, 3.0f);
    const Vector3 wallSize(4.0f, 3.0f, 1.0f);  // x from -2 to 2
    Box("Wall", wallCenter, wallSize);
    CharacterController* cc = Character("Hero", Vector3(0.0f, 0.0f, 1.5f));
    float lastX = Feet(cc).x;
    bool slid = false;
    for (int i = 0; i < 90; ++i) {
        const CollisionFlags flags = Walk(cc, Vector3(4.0f, 0.0f, 4.0f), kFrame);
        ASSERT_GE(CapsuleClearance(*cc, wallCenter, wallSize), -1e-3f) << "frame " << i;
        if (HasFlag(flags, CollisionFlags::Sides) && Feet(cc).x < 1.5f) {
            slid = true;
            // Along the wall: still moving sideways, not forward through it.
            EXPECT_GT(Feet(cc).x, lastX) << "frame " << i;
            EXPECT_LE(Feet(cc).z, 2.0f + 1e-3f) << "frame " << i;
        }
        lastX = Feet(cc).x;
    }
    EXPECT_TRUE(slid);
    // Past the wall's end the character walks forward again, beside and then beyond the wall.
    EXPECT_GT(Feet(cc).x, 2.5f);
    EXPECT_GT(Feet(cc).z, 3.5f);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
}

TEST_F(Controller, IsStoppedByAnotherCharacter) {
    Ground();
    CharacterController* other = Character("Enemy", Vector3(0.0f, 0.0f, 3.0f));
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    for (int i = 0; i < 60; ++i)
        Walk(cc, Vector3(0.0f, 0.0f, 6.0f), kFrame);
    EXPECT_NEAR(Feet(cc).z, 2.0f, 0.05f);
    EXPECT_NEAR(Feet(other).z, 3.0f, 1e-4f);  // nothing pushes the other one
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);     // and the hero did not climb onto it
}

// ---- what the flags say ---------------------------------------------------------------------

struct FlagCase {
    const char* name;
    Vector3 feet;
    Vector3 displacement;
    CollisionFlags expected;
};

class ControllerFlags : public Controller, public ::testing::WithParamInterface<FlagCase> {};

// The game accepts a step when the capsule reports ground below and (unless sliding) no side
// contact, so the flags must tell walking along a wall from walking into it, and ground from a drop.
TEST_P(ControllerFlags, ReportWhichPartOfTheCapsuleTouched) {
    const FlagCase& c = GetParam();
    Box("Ground", Vector3(0.0f, -0.5f, -20.0f), Vector3(40.0f, 1.0f, 50.0f), kGroundLayer);  // ends at z = 5
    Box("Wall", Vector3(1.5f, 1.5f, -5.0f), Vector3(1.0f, 3.0f, 30.0f));                     // face at x = 1
    Box("Ceiling", Vector3(-6.0f, 2.6f, 0.0f), Vector3(2.0f, 1.0f, 2.0f));                   // 2.1 up
    CharacterController* cc = Character("Hero", c.feet);
    rt.Step(kFrame);
    EXPECT_EQ(static_cast<int>(cc->Move(c.displacement)), static_cast<int>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ControllerFlags,
    ::testing::Values(
        FlagCase{"OpenGround", Vector3(-3.0f, 0.0f, 0.0f), Vector3(0.0f, -0.15f, 0.1f), CollisionFlags::Below},
        FlagCase{"AlongAWall", Vector3(0.48f, 0.0f, 0.0f), Vector3(0.0f, -0.15f, 0.1f), CollisionFlags::Below},
        FlagCase{"IntoAWall", Vector3(0.3f, 0.0f, 0.0f), Vector3(0.5f, -0.15f, 0.0f),
                 CollisionFlags::Sides | CollisionFlags::Below},
        FlagCase{"OffTheEdge", Vector3(-3.0f, 0.0f, 4.4f), Vector3(0.0f, -0.15f, 1.2f), CollisionFlags::None},
        FlagCase{"UpIntoACeiling", Vector3(-6.0f, 0.0f, 0.0f), Vector3(0.0f, 0.3f, 0.0f), CollisionFlags::Above},
        FlagCase{"StandingStill", Vector3(-3.0f, 0.0f, 0.0f), Vector3(0.0f, -0.15f, 0.0f), CollisionFlags::Below},
        FlagCase{"NoMoveAtAll", Vector3(-3.0f, 0.0f, 0.0f), Vector3(0.0f), CollisionFlags::None}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// ---- steps and slopes -----------------------------------------------------------------------

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class ControllerSteps : public Controller, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerSteps, ClimbsStepsUpToStepOffsetOnly) {
    const StepCase& c = GetParam();
    Ground();
    // A block from z = 2 to z = 4; the character walks over it (or into it) and on.
    Box("Step", Vector3(0.0f, 0.5f * c.height, 3.0f), Vector3(4.0f, c.height, 2.0f));
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    ASSERT_FLOAT_EQ(cc->StepOffset(), 0.3f);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Walk(cc, Vector3(0.0f, 0.0f, 3.0f), kFrame);  // 3 units in 1 s: onto the middle of the block
        highest = std::max(highest, Feet(cc).y);
    }
    if (c.climbs) {
        EXPECT_NEAR(Feet(cc).y, c.height, 0.05f);
        EXPECT_GT(Feet(cc).z, 2.9f);
        for (int i = 0; i < 60; ++i)
            Walk(cc, Vector3(0.0f, 0.0f, 3.0f), kFrame);  // and down the far side
        EXPECT_GT(Feet(cc).z, 5.5f);
        EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
    } else {
        EXPECT_LT(highest, 0.05f);
        EXPECT_NEAR(Feet(cc).z, 1.5f, 0.05f);
        EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ControllerSteps,
                         ::testing::Values(StepCase{"Kerb", 0.1f, true}, StepCase{"Stair", 0.25f, true},
                                           StepCase{"JustBelowOffset", 0.29f, true},
                                           StepCase{"AboveOffset", 0.4f, false}, StepCase{"Crate", 1.0f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    float speed;  // units per second along +Z
    float frame;  // seconds
    bool climbs;
};

class ControllerSlopes : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopes, ClimbsWalkableSlopesAndRefusesSteeperOnes) {
    const SlopeCase& c = GetParam();
    Ground();
    // A ramp 10 long whose top face rises along +Z from the ground at z = 2.
    const float a = c.degrees * Math::Deg2Rad;
    const Vector3 faceStartLocal(0.0f, 0.25f, -5.0f);
    const Quaternion tilt = Math::Euler(-c.degrees, 0.0f, 0.0f);
    const Vector3 faceStart = tilt * faceStartLocal;
    Box("Ramp", Vector3(0.0f, 0.0f, 2.0f) - faceStart, Vector3(6.0f, 0.5f, 10.0f), 0, Vector3(-c.degrees, 0.0f, 0.0f));
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    ASSERT_FLOAT_EQ(cc->SlopeLimit(), 45.0f);
    const int frames = static_cast<int>(std::ceil(5.0f / (c.speed * c.frame)));  // 5 units of walking
    float highest = 0.0f;
    for (int i = 0; i < frames; ++i) {
        Walk(cc, Vector3(0.0f, 0.0f, c.speed), c.frame);
        highest = std::max(highest, Feet(cc).y);
    }
    if (c.climbs) {
        // Units up the ramp, standing on its face: the capsule's round bottom touches the face
        // uphill of its axis, so its lowest point floats r (1 / cos a - 1) above the face, plus the
        // skin.
        const float along = Feet(cc).z - 2.0f;
        EXPECT_GT(along, 2.0f);
        const float r = cc->Radius();
        const float lift = r * (1.0f / std::cos(a) - 1.0f) + cc->SkinWidth() / std::cos(a);
        EXPECT_NEAR(Feet(cc).y, along * std::tan(a) + lift, 0.03f);
        EXPECT_TRUE(cc->IsGrounded());
    } else {
        EXPECT_LT(highest, 0.35f);  // never more than a step's height up the slope
        EXPECT_LT(Feet(cc).z, 2.0f);
        EXPECT_TRUE(HasFlag(cc->Flags(), CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ControllerSlopes,
                         ::testing::Values(SlopeCase{"Gentle", 20.0f, 3.0f, 1.0f / 60.0f, true},
                                           SlopeCase{"NearLimit", 40.0f, 3.0f, 1.0f / 60.0f, true},
                                           SlopeCase{"GentleFastSlowFrames", 20.0f, 20.0f, 0.1f, true},
                                           SlopeCase{"BeyondLimit", 50.0f, 3.0f, 1.0f / 60.0f, false},
                                           SlopeCase{"Steep", 70.0f, 3.0f, 1.0f / 60.0f, false},
                                           SlopeCase{"SteepFastSlowFrames", 60.0f, 20.0f, 0.1f, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

// ---- no tunnelling --------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    float speed;  // units per second
    float frame;  // seconds
};

class ControllerSpeeds : public Controller, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ControllerSpeeds, NeverPassesThroughAThinWall) {
    const SpeedCase& c = GetParam();
    Ground();
    const Vector3 wallCenter(0.0f, 1.5f, 3.0f);
    const Vector3 wallSize(10.0f, 3.0f, 0.1f);  // near face at z = 2.95
    Box("Fence", wallCenter, wallSize);
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    const int frames = static_cast<int>(std::ceil(10.0f / (c.speed * c.frame)));
    for (int i = 0; i < frames; ++i) {
        Walk(cc, Vector3(0.0f, 0.0f, c.speed), c.frame);
        ASSERT_GE(CapsuleClearance(*cc, wallCenter, wallSize), -1e-3f) << "frame " << i;
        ASSERT_LE(Feet(cc).z, 2.45f + 1e-3f) << "frame " << i;
        ASSERT_GT(Feet(cc).y, -1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(Feet(cc).z, 2.45f, 0.05f);
}

TEST_P(ControllerSpeeds, NeverFallsThroughThinGround) {
    const SpeedCase& c = GetParam();
    Box("Floor", Vector3(0.0f, -0.05f, 0.0f), Vector3(40.0f, 0.1f, 40.0f), kGroundLayer);  // top at 0
    CharacterController* cc = Character("Hero", Vector3(0.0f, 12.0f, 0.0f));
    const int frames = static_cast<int>(std::ceil(20.0f / (c.speed * c.frame)));
    for (int i = 0; i < frames; ++i) {
        cc->Move(Vector3(0.3f * c.speed, -c.speed, 0.0f) * c.frame);  // falling and drifting
        rt.Step(c.frame);
        ASSERT_GT(Feet(cc).y, -1e-3f) << "frame " << i;
        if (Feet(cc).x > 15.0f)
            break;  // about to walk off the slab's edge
    }
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Physics, ControllerSpeeds,
                         ::testing::Values(SpeedCase{"Walk60Hz", 5.0f, 1.0f / 60.0f},
                                           SpeedCase{"Run60Hz", 10.0f, 1.0f / 60.0f},
                                           SpeedCase{"Roll60Hz", 20.0f, 1.0f / 60.0f},
                                           SpeedCase{"Walk10Hz", 5.0f, 0.1f}, SpeedCase{"Roll10Hz", 20.0f, 0.1f},
                                           SpeedCase{"RollLongestFrame", 20.0f, 1.0f / 3.0f},
                                           SpeedCase{"TwiceTheGamesTop10Hz", 40.0f, 0.1f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// ---- gravity, teleports, bad input ----------------------------------------------------------

TEST_F(Controller, SimpleMoveFallsUnderGravityAndLands) {
    Ground();
    CharacterController* cc = Character("Hero", Vector3(0.0f, 3.0f, 0.0f));
    rt.Step(kFrame);                              // a frame is under way: the frame time is known
    EXPECT_FALSE(cc->SimpleMove(Vector3(0.0f)));  // in the air
    EXPECT_LT(cc->Velocity().y, 0.0f);
    int frames = 1;
    while (!cc->SimpleMove(Vector3(1.0f, 50.0f, 0.0f)) && frames < 600) {  // the vertical part is ignored
        rt.Step(kFrame);
        ++frames;
    }
    // Free fall from 3 units takes about 0.78 s; then the controller stands.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.78f, 0.1f);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->IsGrounded());
    rt.Step(kFrame);
    EXPECT_TRUE(cc->SimpleMove(Vector3(3.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(cc->Velocity().x, 3.0f, 0.05f);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.05f);
}

TEST_F(Controller, PushesItselfOutOfAWallItWasPlacedIn) {
    // A character put 0.3 into a wall (a teleport, or a door closing on it) is pushed out by its
    // next move instead of walking on inside the wall.
    Ground();
    const Vector3 wallCenter(0.0f, 1.5f, 3.0f);
    const Vector3 wallSize(4.0f, 3.0f, 1.0f);
    Box("Wall", wallCenter, wallSize);
    CharacterController* cc = Character("Hero", Vector3(0.0f, 0.0f, 2.3f));
    ASSERT_LT(CapsuleClearance(*cc, wallCenter, wallSize), -0.2f);
    Walk(cc, Vector3(0.0f, 0.0f, 1.0f), kFrame);
    EXPECT_GE(CapsuleClearance(*cc, wallCenter, wallSize), -1e-3f);
    EXPECT_NEAR(Feet(cc).z, 2.0f, 0.05f);
}

TEST_F(Controller, ChangingTheCenterMovesTheCapsule) {
    Ground();
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    RaycastHit hit;
    // Straight down at the character from above: the capsule's top at y = 2.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 20.0f, 1, hit));
    EXPECT_EQ(hit.collider.Get(), cc);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    cc->SetCenter(Vector3(0.0f, 3.0f, 0.0f));
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 20.0f, 1, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    EXPECT_EQ(Feet(cc), Vector3(0.0f));  // the object itself did not move
}

TEST_F(Controller, BadMovesAreLoggedAndChangeNothing) {
    Ground();
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    LogCapture log;
    EXPECT_EQ(cc->Move(Vector3(NAN, 0.0f, 0.0f)), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), Vector3(0.0f));
    cc->SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cc->Move(Vector3(0.0f, 0.0f, 1.0f)), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), Vector3(0.0f));
    EXPECT_EQ(log.Count("non-finite displacement"), 1);
    EXPECT_EQ(log.Count("disabled or not active"), 1);  // once, not once per frame
    EXPECT_TRUE(log.Contains("'Hero' (CharacterController)"));
}

// ---- off an edge ----------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    float yawDegrees;  // direction of the walk: 0 along +Z, 90 along +X, 180 along -Z ("south")
};

class ControllerEdges : public Controller, public ::testing::WithParamInterface<EdgeCase> {};

// A hero-sized capsule walks at a run over a low block (a 0.3 step, the block of the test level) and
// off its far side, in every direction, the way the game moves its characters: a small lift, then
// the step with a pull down of 9 units per second, and a move that does not end on the ground, or
// that touched a wall, is taken back. It must come down on the far side, never hang on the rim.
TEST_P(ControllerEdges, WalkingOverAStepComesDownOnTheFarSideInEveryDirection) {
    const EdgeCase& c = GetParam();
    Ground();
    Box("Step", Vector3(0.0f, 0.15f, 0.0f), Vector3(4.0f, 0.3f, 4.0f));
    const float yaw = c.yawDegrees * Math::Deg2Rad;
    const Vector3 heading(std::sin(yaw), 0.0f, std::cos(yaw));
    CharacterController* cc = Character("Hero", -heading * 5.0f);
    cc->SetCenter(Vector3(0.0f, 0.9f, 0.0f));
    cc->SetRadius(0.35f);
    cc->SetHeight(1.8f);
    cc->SetStepOffset(0.4f);
    rt.Step(kFrame);
    Transform& t = cc->GetTransform();
    const Vector3 velocity = heading * 4.0f;
    int refused = 0;
    for (int i = 0; i < 150; ++i) {  // 10 units in 2.5 s: from 5 before the middle to 5 past it
        const Vector3 old = t.Position();
        t.SetPosition(old + Math::Up() * kFrame);  // the game lifts a little before each move
        const CollisionFlags flags = cc->Move(velocity * kFrame + Vector3(0.0f, -9.0f * kFrame, 0.0f));
        if (!HasFlag(flags, CollisionFlags::Below)) {
            t.SetPosition(old);
            ++refused;
        }
        rt.Step(kFrame);
    }
    const Vector3 feet = Feet(cc);
    EXPECT_NEAR(feet.y, 0.0f, 0.05f) << c.name;
    EXPECT_GT(Math::Dot(feet, heading), 4.0f) << c.name;
    EXPECT_LT(refused, 10) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Physics, ControllerEdges,
                         ::testing::Values(EdgeCase{"North", 0.0f}, EdgeCase{"NorthEast", 45.0f},
                                           EdgeCase{"East", 90.0f}, EdgeCase{"SouthEast", 135.0f},
                                           EdgeCase{"South", 180.0f}, EdgeCase{"SouthWest", 225.0f},
                                           EdgeCase{"West", 270.0f}, EdgeCase{"NorthWest", 315.0f},
                                           EdgeCase{"SouthOffAxis", 181.0f}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });
