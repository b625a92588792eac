// Locomotion: the hero's free run (turning on the spot beyond 40 degrees, speed smoothing, the clip
// following the speed, the ends), the go-to walk (slowing down at 1.5 or 0.5 units, stopping at
// 0.3), the combat move's ends, the turn on the spot (at once when already facing, whole clip
// loops, the lead on a moving target) and the idle state's weapon show.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionIdle.h"
#include "game/agent/ActionMove.h"
#include "game/agent/ActionRotate.h"
#include "game/agent/ActionWeaponShow.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimStateCombatMove.h"
#include "game/anim/AnimStateGoTo.h"
#include "game/anim/AnimStateIdle.h"
#include "game/anim/AnimStateMath.h"
#include "game/anim/AnimStateMove.h"
#include "game/anim/AnimStateRotate.h"

using namespace anim_state_test;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;
using game::AnimStateMath;
using game::E_MotionType;

namespace {

// The indices come from two different enums: this one belongs to the hero's machine, the three
// below to the swordsman's. An index must only be used with an agent of its own kind.
constexpr int kMove = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_MOVE);
constexpr int kGoTo = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_GOTO);
constexpr int kCombatMove = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_COMBAT_MOVE);
constexpr int kRotate = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::Rotate);

// An agent without an order property counts as having no order, so callers need no null check.
game::AgentOrder::E_OrderType OrderOf(const Agent& agent) {
    const game::WorldStateProp* prop = agent.WorldState.GetWSProperty(game::E_PropKey::E_ORDER);
    return prop ? prop->GetOrder() : game::AgentOrder::E_OrderType::E_NONE;
}

float Horizontal(const ry::Vector3& v) {
    return ry::Math::Magnitude(AnimStateMath::Horizontal(v));
}

// ---- the speed's motion type ----

TEST(MotionTypeFromSpeed, ChangesAboveOneAndAHalfTimesTheWalkAndRunSpeeds) {
    game::BlackBoard bb;
    bb.MaxWalkSpeed = 1.5f;
    bb.MaxRunSpeed = 4.0f;
    struct Row {
        float speed;
        E_MotionType motion;
    };
    // The limits are 1.5 x 1.5 = 2.25 and 1.5 x 4 = 6. A speed exactly on a limit still belongs to
    // the slower motion, hence the pairs of rows on and just above each one.
    const Row rows[] = {{0.0f, E_MotionType::Walk},
                        {2.25f, E_MotionType::Walk},
                        {2.26f, E_MotionType::Run},
                        {6.0f, E_MotionType::Run},
                        {6.01f, E_MotionType::Sprint}};
    for (const Row& r : rows) {
        bb.Speed = r.speed;
        EXPECT_EQ(AnimStateMath::MotionTypeFromSpeed(bb), r.motion) << r.speed;
    }
}

// ---- the hero's free run ----

class MoveTest : public testing::Test {
protected:
    void SetUp() override { hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f)); }
    // What the hero sends every frame the stick is held.
    void Stick(const ry::Vector3& direction) {
        // The direction travels through the blackboard and not in the action, so it is set before
        // the action is given.
        hero->BlackBoard.DesiredDirection = direction;
        StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_MOVE));
    }
    game::AnimStateMove& State() { return StateScene::State<game::AnimStateMove>(*hero, kMove); }

    StateScene s;
    Agent* hero = nullptr;
};

TEST_F(MoveTest, BeyondFortyDegreesTheHeroTurnsOnTheSpotBeforeItRuns) {
    // The hero starts facing along z, so this is a turn of 90 degrees, well beyond the 40 at which
    // it may run.
    const ry::Vector3 right(1.0f, 0.0f, 0.0f);
    const ry::Quaternion goal = ry::Math::LookRotation(right);
    int turningFrames = 0, runningFrames = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Stick(right);
        s.Frames(1);
        // Measured after the update, so it tells which side of the 40 degree limit the frame ended
        // on, and with it whether any speed or movement is allowed.
        const float left = AnimStateMath::RotationAngle(hero->GetTransform().Rotation(), goal);
        if (left > 40.0f) {
            ++turningFrames;
            EXPECT_FLOAT_EQ(hero->BlackBoard.Speed, 0.0f) << "frame " << frame;
            EXPECT_NEAR(Horizontal(hero->Position()), 0.0f, 1e-4f) << "frame " << frame;
        } else {
            ++runningFrames;
            EXPECT_GT(hero->BlackBoard.Speed, 0.0f) << "frame " << frame;
        }
        // The clip follows the speed.
        EXPECT_EQ(hero->BlackBoard.MotionType, AnimStateMath::MotionTypeFromSpeed(hero->BlackBoard)) << frame;
    }
    // Both branches above must really have been taken; without these counts a hero that never
    // turned, or never ran, could pass the loop.
    EXPECT_GT(turningFrames, 5);
    EXPECT_GT(runningFrames, 30);
    EXPECT_GT(hero->Position().x, 1.0f);
    EXPECT_EQ(StateScene::Current(*hero), kMove);
    EXPECT_EQ(s.ActionsInUse(), 1);  // only the newest move is held
}

TEST_F(MoveTest, SpeedSmoothsTowardsTheLargerOfWalkAndRunTimesTheModifier) {
    struct Row {
        float modifier;
        float maxSpeed;
    };
    // With a walk speed of 1.5 and a run speed of 4: 4 x 1 = 4; 4 x 0.1 = 0.4 is below the walk,
    // so 1.5 applies; 4 x 1.5 = 6.
    const Row rows[] = {{1.0f, 4.0f}, {0.1f, 1.5f}, {1.5f, 6.0f}};
    for (const Row& r : rows) {
        hero->BlackBoard.MoveSpeedModifier = r.modifier;
        // Every row starts from rest, so the speed reached in one row does not carry over into the
        // next.
        hero->BlackBoard.Speed = 0.0f;
        for (int frame = 0; frame < 5; ++frame) {
            const float before = hero->BlackBoard.Speed;
            // Pushing the stick straight ahead leaves nothing to turn, which would hold the speed
            // at zero.
            Stick(hero->Forward());
            s.Frames(1);
            EXPECT_FLOAT_EQ(State().MaxSpeed, r.maxSpeed);
            // Each frame closes the share k of the gap that is left. From rest towards 4 the first
            // frame gives 4k, the second 4k + k(4 - 4k), so the speed nears the maximum without
            // passing it.
            const float k = hero->BlackBoard.SpeedSmooth * kFrame;
            EXPECT_NEAR(hero->BlackBoard.Speed, before + k * (r.maxSpeed - before), 1e-4f);
        }
    }
}

TEST_F(MoveTest, EndsOnAnIdleActionOrWhenItsActionIsNoLongerActive) {
    Stick(hero->Forward());
    s.Frames(3);
    ActionHandle<game::ActionIdle> idle = ActionFactory::Create<game::ActionIdle>();
    StateScene::Give(*hero, idle);
    // The idle action succeeds as soon as it is given, but the move state is only left in the next
    // frame.
    EXPECT_TRUE(idle->IsSuccess());
    s.Frames(1);
    EXPECT_EQ(StateScene::Current(*hero), 0);
    // Leaving the state also puts a stop order into the world state and clears the speed.
    EXPECT_EQ(OrderOf(*hero), game::AgentOrder::E_OrderType::E_STOPMOVE);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Speed, 0.0f);

    ActionHandle<game::ActionMove> move = ActionFactory::Create<game::ActionMove>();
    StateScene::Give(*hero, move);
    // The state is not told about this; it has to find its action inactive during an update, which
    // is why frames are run before the check.
    move->SetFailed();  // someone ended it
    s.Frames(2);
    EXPECT_EQ(StateScene::Current(*hero), 0);
    // The test's own handles keep their actions in use, so both are let go before counting.
    move = nullptr;
    idle = nullptr;
    EXPECT_EQ(s.ActionsInUse(), 0);
}

// ---- go to ----

struct GoToCase {
    const char* what;
    E_MotionType motion;
    // Distance to the goal below which the top speed drops to the walking speed.
    float slowDownRadius;
};

class GoToSlowDown : public testing::TestWithParam<GoToCase> {};

TEST_P(GoToSlowDown, DropsToWalkingSpeedNearTheGoalAndStopsAtThreeTenths) {
    const GoToCase& c = GetParam();
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    const ry::Vector3 goal(0.0f, 0.0f, 6.0f);
    game::BlackBoard& bb = swordsman->BlackBoard;
    // Without this the agent would turn towards the goal but never get there, as the test after
    // this one shows.
    bb.MoveDir = ry::Vector3(0.0f, 0.0f, 1.0f);  // the sender points the way
    // The agent starts already moving, so the approach does not begin with a run-up from rest.
    bb.Speed = c.motion == E_MotionType::Sprint ? 8.0f : 4.0f;
    ActionHandle<game::ActionGoTo> goTo = ActionFactory::Create<game::ActionGoTo>();
    goTo->FinalPosition = goal;
    goTo->Motion = c.motion;
    StateScene::Give(*swordsman, goTo);
    ASSERT_EQ(StateScene::Current(*swordsman), kGoTo);
    auto& state = StateScene::State<game::AnimStateGoTo>(*swordsman, kGoTo);
    const float fullSpeed = c.motion == E_MotionType::Sprint ? bb.MaxSprintSpeed : bb.MaxRunSpeed;
    // The top speed is set when the state is entered, before any frame has run.
    EXPECT_FLOAT_EQ(state.MaxSpeed, fullSpeed);
    float distance = 0.0f;
    // Ten seconds at most, so a walk that never arrives fails the checks below instead of hanging.
    for (int frame = 0; frame < 600 && StateScene::Current(*swordsman) == kGoTo; ++frame) {
        // Taken before the frame, because the update picks its top speed from where the agent
        // stands before it moves. A runner that starts a frame at 1.6 units keeps the run speed
        // for it, even if the frame ends inside 1.5.
        distance = ry::Math::Distance(swordsman->Position(), goal);
        s.Frames(1);
        // The frame that ends the state is not checked, as there is no approach speed left to
        // compare.
        if (StateScene::Current(*swordsman) != kGoTo)
            break;
        EXPECT_FLOAT_EQ(state.MaxSpeed, distance < c.slowDownRadius ? bb.MaxWalkSpeed : fullSpeed)
            << c.what << " at " << distance;
    }
    EXPECT_EQ(StateScene::Current(*swordsman), 0);
    const float end = ry::Math::Distance(swordsman->Position(), goal);
    EXPECT_LT(end, 0.3f) << c.what;
    EXPECT_GT(end, 0.3f - 0.1f) << c.what;  // at most a frame's walk inside
    EXPECT_TRUE(goTo->IsSuccess());
    EXPECT_FLOAT_EQ(bb.Speed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoToSlowDown,
                         testing::Values(GoToCase{"running slows down at 1.5", E_MotionType::Run, 1.5f},
                                         GoToCase{"sprinting slows down at 0.5", E_MotionType::Sprint, 0.5f}),
                         [](const testing::TestParamInfo<GoToCase>& info) {
                             // The motion's name becomes part of the test's name. Test names must
                             // be unique within a suite, so two cases may not share a motion.
                             return std::string(ry::EnumName(info.param.motion));
                         });

TEST(GoTo, TurnsTowardsTheGoalButOnlyMovesAlongTheSendersMoveDir) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    ActionHandle<game::ActionGoTo> goTo = ActionFactory::Create<game::ActionGoTo>();
    goTo->FinalPosition = ry::Vector3(5.0f, 0.0f, 0.0f);
    goTo->Motion = E_MotionType::Walk;
    StateScene::Give(*swordsman, goTo);
    s.Frames(60);
    EXPECT_NEAR(YawOf(*swordsman), 90.0f, 0.5f);
    EXPECT_NEAR(Horizontal(swordsman->Position()), 0.0f, 1e-3f);  // MoveDir was left at zero
    // The goal stays five units away, so the state keeps running: facing the goal is not enough to
    // end it.
    EXPECT_EQ(StateScene::Current(*swordsman), kGoTo);
}

// ---- combat move ----

TEST(CombatMove, EndsOnceItHasCoveredMoreThanItsDistanceOrTheTargetIsTooClose) {
    struct Row {
        const char* what;
        float distanceToMove;
        float minDistance;
        float distanceToTarget;  // the blackboard's
        float covered;           // expected, about
    };
    // The first row is far from its target and ends by the distance covered. The second asks for
    // five units, but its target distance of 1 is below the minimum of 2 from the start, so it
    // ends without a step.
    const Row rows[] = {{"one unit back", 1.0f, 0.0f, 10.0f, 1.0f}, {"target too close", 5.0f, 2.0f, 1.0f, 0.0f}};
    for (const Row& r : rows) {
        StateScene s;
        Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
        // The hero really stands ten units away in both rows; the second row still ends at once
        // because the state goes by the blackboard's distance.
        Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 10.0f), 180.0f);
        swordsman->BlackBoard.DistanceToTarget = r.distanceToTarget;
        ActionHandle<game::ActionCombatMove> move = ActionFactory::Create<game::ActionCombatMove>();
        move->Target = ry::Ref<Agent>(hero);
        move->MoveType = game::E_MoveType::Backward;
        move->DistanceToMove = r.distanceToMove;
        move->MinDistanceToTarget = r.minDistance;
        StateScene::Give(*swordsman, move);
        ASSERT_EQ(StateScene::Current(*swordsman), kCombatMove);
        auto& state = StateScene::State<game::AnimStateCombatMove>(*swordsman, kCombatMove);
        for (int i = 0; i < 1200 && StateScene::Current(*swordsman) == kCombatMove; ++i)
            s.Frames(1);
        EXPECT_EQ(StateScene::Current(*swordsman), 0) << r.what;
        // The swordsman faces along z, so moving backward makes its z negative.
        EXPECT_NEAR(-swordsman->Position().z, r.covered, 0.03f) << r.what;
        if (r.covered > 0.0f) {
            // The state ends only when the distance has been exceeded, so the total is slightly
            // more than asked for. It can still be read after the state has been left.
            EXPECT_GT(state.MovedDistance, r.distanceToMove) << r.what;
        }
        // The move type stays on the blackboard after the move; leaving the state does not reset
        // it.
        EXPECT_EQ(swordsman->BlackBoard.MoveType, game::E_MoveType::Backward) << r.what;
    }
}

TEST(CombatMove, ChasesTheTargetsBearingExponentiallyAndStepsOnlyWithinFortyDegrees) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(10.0f, 0.0f, 0.0f), -90.0f);
    swordsman->BlackBoard.DistanceToTarget = 10.0f;
    ActionHandle<game::ActionCombatMove> move = ActionFactory::Create<game::ActionCombatMove>();
    move->Target = ry::Ref<Agent>(hero);
    move->MoveType = game::E_MoveType::Forward;
    // Far more than twelve frames can cover, so the move cannot end while the turn is being
    // measured.
    move->DistanceToMove = 100.0f;
    StateScene::Give(*swordsman, move);
    const ry::Quaternion goal = ry::Math::LookRotation(ry::Vector3(1.0f, 0.0f, 0.0f));
    // Each frame turns frame time x RotationSmoothInMove of what is left.
    const float share = kFrame * swordsman->BlackBoard.RotationSmoothInMove;
    float left = AnimStateMath::RotationAngle(swordsman->GetTransform().Rotation(), goal);
    EXPECT_NEAR(left, 90.0f, 1e-3f);
    for (int frame = 0; frame < 12; ++frame) {
        s.Frames(1);
        const float now = AnimStateMath::RotationAngle(swordsman->GetTransform().Rotation(), goal);
        // Compared with the angle measured one frame earlier and not with the starting 90 degrees,
        // so small errors do not add up over the frames.
        EXPECT_NEAR(now, left * (1.0f - share), 0.2f) << "frame " << frame;
        // Only frames still beyond the limit must show no movement; the last check proves that
        // steps follow once the angle is small enough.
        if (now > 40.0f) {
            EXPECT_NEAR(Horizontal(swordsman->Position()), 0.0f, 1e-4f) << "frame " << frame;
        }
        left = now;
    }
    // Makes sure twelve frames were enough to cross the limit, since otherwise the stepping part
    // would go untested.
    EXPECT_LT(left, 40.0f);
    EXPECT_GT(Horizontal(swordsman->Position()), 0.0f);
}

// ---- turn on the spot ----

struct RotateCase {
    const char* what;
    // In degrees; positive turns to the right, negative to the left.
    float directionYaw;
    float modifier;
    // The angle divided by the turning speed: 90 / 720 = 0.125 s, and with modifier 2 it is 90 /
    // 1440 = 0.0625 s.
    float turnDoneAfter;  // seconds
    // One full loop of the turn clip, as both turns are over well before its 0.5 s. Zero marks the
    // case that needs no turn at all.
    float endsAfter;      // seconds
};

class Rotate : public testing::TestWithParam<RotateCase> {};

TEST_P(Rotate, TurnsEasedAndWaitsForItsClipLoops) {
    const RotateCase& c = GetParam();
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    ActionHandle<game::ActionRotate> rotate = ActionFactory::Create<game::ActionRotate>();
    rotate->Direction = ry::Math::DirectionFromYaw(c.directionYaw);
    rotate->RotationModifier = c.modifier;
    StateScene::Give(*swordsman, rotate);
    const float start = StateScene::Now();
    if (c.endsAfter == 0.0f) {
        // Already facing it: no turn, released at once; idle in the next frame.
        s.Frames(1);
        EXPECT_EQ(StateScene::Current(*swordsman), 0) << c.what;
        EXPECT_TRUE(rotate->IsSuccess()) << c.what;
        return;
    }
    ASSERT_EQ(StateScene::Current(*swordsman), kRotate) << c.what;
    // The end of the turn is bracketed: 1.5 frames before it the yaw must still be off, 1.5 frames
    // after it must match.
    s.RunUntil(start + c.turnDoneAfter - 1.5f * kFrame);
    EXPECT_GT(std::fabs(YawOf(*swordsman) - c.directionYaw), 0.01f) << c.what;
    s.RunUntil(start + c.turnDoneAfter + 1.5f * kFrame);
    EXPECT_NEAR(YawOf(*swordsman), c.directionYaw, 0.01f) << c.what;
    // The turn was finished long ago, 0.125 s against 0.5 s for the quarter right, yet the state
    // must still be waiting for its clip.
    s.RunUntil(start + c.endsAfter - 1.5f * kFrame);
    EXPECT_EQ(StateScene::Current(*swordsman), kRotate) << c.what;
    // One frame more than in the turn's check, as the change to idle may take another frame after
    // the state has finished.
    s.RunUntil(start + c.endsAfter + 2.5f * kFrame);
    EXPECT_EQ(StateScene::Current(*swordsman), 0) << c.what;
}

// RotationSmooth 2 turns 720 degrees per second; the turn clips last 0.5 s.
INSTANTIATE_TEST_SUITE_P(Cases, Rotate,
                         testing::Values(RotateCase{"already facing", 0.0f, 1.0f, 0.0f, 0.0f},
                                         RotateCase{"a quarter right", 90.0f, 1.0f, 0.125f, 0.5f},
                                         RotateCase{"a quarter left, twice as fast", -90.0f, 2.0f, 0.0625f, 0.5f}),
                         [](const testing::TestParamInfo<RotateCase>& info) {
                             // Numbered because the descriptions contain spaces and commas, which
                             // are not allowed in test names.
                             return "Case" + std::to_string(info.index);
                         });

TEST(RotateTowardsATarget, AimsHalfASecondAheadOfItsMotion) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f, 0.0f, 5.0f));
    // The hero never moves here; the lead is worked out from the direction and speed on its
    // blackboard.
    hero->BlackBoard.MoveDir = ry::Vector3(1.0f, 0.0f, 0.0f);
    hero->BlackBoard.Speed = 4.0f;
    ActionHandle<game::ActionRotate> rotate = ActionFactory::Create<game::ActionRotate>();
    rotate->Target = ry::Ref<Agent>(hero);
    StateScene::Give(*swordsman, rotate);
    auto& state = StateScene::State<game::AnimStateRotate>(*swordsman, kRotate);
    // Half a second at speed 4 puts the aim two units to the right of (0, 0, 5), a yaw of about
    // 21.8 degrees. It is read without running a frame, so the final rotation is fixed when the
    // state starts.
    EXPECT_NEAR(ry::Math::Yaw(state.FinalRotation * ry::Math::Forward()), std::atan2(2.0f, 5.0f) * ry::Math::Rad2Deg,
                0.01f);
    // The clip follows the side of the led aim; the hero's present position lies straight ahead
    // and would give no side.
    EXPECT_EQ(state.AnimName, "rotationRight");
}

// ---- idle ----

TEST(Idle, AWeaponShowCountsDoneAfterMostOfItsClipAndIdleNeverEnds) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    ActionHandle<game::ActionWeaponShow> show = ActionFactory::Create<game::ActionWeaponShow>();
    show->Show = true;
    StateScene::Give(*swordsman, show);
    EXPECT_EQ(StateScene::Current(*swordsman), 0);  // taken by idle itself
    const float done =
        StateScene::Now() + 0.8f * swordsman->GetComponent<ry::Animation>()->GetState("showSword")->Length();
    // The same bracketing as for the turns: still active just before 80 percent of the clip,
    // succeeded just after.
    s.RunUntil(done - 1.5f * kFrame);
    EXPECT_TRUE(show->IsActive());
    s.RunUntil(done + 2.5f * kFrame);
    EXPECT_TRUE(show->IsSuccess());
    s.Frames(300);
    EXPECT_EQ(StateScene::Current(*swordsman), 0);
    // Asked of the state itself, because the index alone would not show whether idle had finished
    // and been entered again.
    EXPECT_FALSE(StateScene::FSM(*swordsman).GetState(0)->IsFinished());
}

}  // namespace
