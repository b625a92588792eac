// Turning under the stick and walking under the direction buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

// Heading in degrees taken from the Euler angles. It may come back as 342 or as -18 for the same
// heading, so the parameterised test compares it through DeltaAngle.
float Yaw(const ry::Transform& t) {
    return t.EulerAngles().y;
}

// expectedYaw is startYaw plus the shorter signed angle to the stick, scaled by ten times
// frameTime and capped at the whole angle.
struct TurnCase {
    const char* name;
    float horizontal;
    float vertical;
    float frameTime;
    float startYaw;
    float expectedYaw;
};

class PlayerTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(PlayerTurn, TurnsTowardsTheStickByTenTimesTheFrameTime) {
    const TurnCase& c = GetParam();
    HeroScene scene;
    scene.MakeBareHero();
    ry::Transform& t = scene.player->GetTransform();
    // Pitch 10 and roll 5 give the levelling checks below something to remove.
    t.SetRotation(ry::Math::Euler(10.0f, c.startYaw, 5.0f));
    ry::InputSystem& input = ry::Input::System();
    input.SetVirtualAxis(ry::Axis::Horizontal, c.horizontal);
    input.SetVirtualAxis(ry::Axis::Vertical, c.vertical);
    scene.Frame(c.frameTime);
    EXPECT_NEAR(ry::Math::DeltaAngle(Yaw(t), c.expectedYaw), 0.0f, 0.01f) << Yaw(t);
    // Turning also levels the hero.
    const ry::Vector3 euler = t.EulerAngles();
    // The shift by 180 folds angles just under 360 to small negatives: 359.995 becomes 539.995,
    // then 179.995, then -0.005, which passes. A plain comparison with 0 would fail there.
    EXPECT_NEAR(std::fmod(euler.x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    // The axes live in the input system reached through a static accessor, not in the scene, and
    // HeroScene's destructor does not reset them.
    input.ClearVirtual();
}

// At 0.02 s the share is 0.2, so a 90 degree gap closes by 18: left from 0 gives 342, back from 90
// gives 108. At 0.25 s the product is 2.5, yet the turn still ends at 90.
INSTANTIATE_TEST_SUITE_P(
    Frames, PlayerTurn,
    testing::Values(TurnCase{"RightAtATenthOfASecondTurnsAllTheWay", 1.0f, 0.0f, 0.1f, 0.0f, 90.0f},
                    TurnCase{"ALongerFrameStillStopsAtTheStick", 1.0f, 0.0f, 0.25f, 0.0f, 90.0f},
                    TurnCase{"RightAtTwoHundredthsTurnsEighteenDegrees", 1.0f, 0.0f, 0.02f, 0.0f, 18.0f},
                    TurnCase{"LeftTakesTheShortWay", -1.0f, 0.0f, 0.02f, 0.0f, 342.0f},
                    TurnCase{"BackFromNinetyGoesOnClockwise", 0.0f, -1.0f, 0.02f, 90.0f, 108.0f},
                    TurnCase{"AcrossTheWrapFromThreeFifty", 0.0f, 1.0f, 0.1f, 350.0f, 0.0f},
                    TurnCase{"AHalfDeflectionPointsTheSameWay", 0.5f, 0.5f, 0.1f, 0.0f, 45.0f}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// Sixty, not 45, fits halving the angle to W first and to D second within a frame: 60 halves to 30
// towards W, then 30 moves halfway to 90 and is 60 again. From 0 the yaw runs 45, 56.25, 59.06, so
// 30 frames are ample.
TEST(PlayerWalk, WAndDTogetherSettleAtSixtyDegrees) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Hold('w');
    scene.Hold('d');
    scene.Frames(30);
    const ry::Vector3 dir = scene.player->LastDir();
    EXPECT_NEAR(ry::Math::Magnitude(dir), 1.0f, 1e-4f);
    EXPECT_NEAR(ry::Math::Yaw(dir), 60.0f, 0.01f);
    EXPECT_NEAR(ry::Math::Yaw(scene.agent->BlackBoard.DesiredDirection), 60.0f, 0.01f);
}

TEST(PlayerWalk, HoldingOneButtonHalvesTheAngleToItEachFrame) {
    HeroScene scene;
    scene.MakeBareHero();  // facing +Z, so the walk starts along +Z
    scene.Hold('d');
    // The gap to D starts at 90 and shrinks to 45, 22.5 and 11.25.
    const float expected[] = {45.0f, 67.5f, 78.75f};
    for (float yaw : expected) {
        scene.Frame();
        EXPECT_NEAR(ry::Math::Yaw(scene.player->LastDir()), yaw, 0.01f);
    }
}

// Halfway between opposite directions is the zero vector, which has no heading; from zero, the
// next frame takes the direction of S outright.
TEST(PlayerWalk, SRightAfterWGivesOneFrameStandingThenWalksBack) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.Hold('w');
    scene.Frames(5);
    ASSERT_NEAR(ry::Math::Distance(scene.player->LastDir(), ry::Vector3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
    // Both changes come before the same frame, so no frame without a button, and hence no stop
    // order, slips in between.
    scene.Release('w');
    scene.Hold('s');
    scene.Frame();
    EXPECT_EQ(scene.player->LastDir(), ry::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene.agent->BlackBoard.DesiredDirection, ry::Vector3(0.0f, 0.0f, 0.0f));
    scene.Frame();
    EXPECT_NEAR(ry::Math::Distance(scene.player->LastDir(), ry::Vector3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
}

TEST(PlayerWalk, WalkOrdersCarryTheDesignersSpeedAndTakeTheSlot) {
    HeroScene scene;
    scene.MakeBareHero();
    scene.player->moveSpeed = 0.7f;
    scene.Hold('a');
    scene.Frame();
    EXPECT_FLOAT_EQ(scene.agent->BlackBoard.MoveSpeedModifier, 0.7f);
    EXPECT_EQ(scene.Order(), AgentOrder::E_OrderType::E_GOTO);
    scene.Release('a');
    scene.Frame();  // no button: a stop order
    EXPECT_EQ(scene.Order(), AgentOrder::E_OrderType::E_STOPMOVE);
}

TEST(PlayerWalk, TheStickTurnsButDoesNotWalk) {
    HeroScene scene;
    scene.MakeBareHero();
    const ry::Vector3 start = scene.player->GetTransform().Position();
    ry::Input::System().SetVirtualAxis(ry::Axis::Horizontal, 1.0f);
    scene.Frames(30);
    ry::Input::System().ClearVirtual();
    EXPECT_EQ(scene.player->GetTransform().Position(), start);
    EXPECT_EQ(scene.Order(), AgentOrder::E_OrderType::E_STOPMOVE);
    // At 1/60 s each frame closes a sixth of the gap, leaving 90 * (5/6)^30, about 0.38 degrees,
    // after 30 frames. That is why the tolerance is 0.5 here.
    EXPECT_NEAR(Yaw(scene.player->GetTransform()), 90.0f, 0.5f);
}

}  // namespace
