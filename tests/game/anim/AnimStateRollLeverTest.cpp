// The hero's roll (turning into it at 1000 degrees per second, the eased move over 0.85 of the
// clip), the lever use bounded by the longer of the use clip and the object's clip, the teleport
// routine and the scripted clip of an enemy.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "game/agent/ActionPlayAnim.h"
#include "game/agent/ActionPlayIdleAnim.h"
#include "game/agent/ActionRoll.h"
#include "game/agent/ActionTeleport.h"
#include "game/agent/ActionUseLever.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/anim/AnimStatePlayAnim.h"
#include "game/anim/AnimStateRoll.h"
#include "game/anim/AnimStateUseLever.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerObject.h"

using namespace anim_state_test;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;

namespace {

// The first three indices belong to the hero's state machine and the last to the swordsman's. They
// are comparable just with the current state of a figure of that kind.
constexpr int kRoll = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_ROLL);
constexpr int kLever = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_USE_LEVER);
constexpr int kTeleport = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_Teleport);
constexpr int kPlayAnim = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_PLAY_ANIM);

// Gives the length of the clip as this figure has it, so the time windows below follow the asset.
// The clip must exist, because the state is dereferenced directly.
float ClipLength(Agent& agent, const char* clip) {
    return agent.GetComponent<ry::Animation>()->GetState(clip)->Length();
}

// ---- roll ----

TEST(Roll, StraightBackwardsTurns180DegreesIn018SecondsWhileRollingItsDistance) {
    StateScene s;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    // The direction has to be set before the action is given: the roll takes it over on entering,
    // as the check of Action->Direction shows.
    hero->BlackBoard.DesiredDirection = ry::Vector3(0.0f, 0.0f, -1.0f);
    StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    ASSERT_EQ(StateScene::Current(*hero), kRoll);
    auto& roll = StateScene::State<game::AnimStateRoll>(*hero, kRoll);
    // Half a turn at 1000 degrees per second: 180 / 1000 = 0.18 s.
    EXPECT_NEAR(roll.RotationTime, 0.18f, 1e-5f);
    EXPECT_EQ(hero->BlackBoard.MotionType, game::E_MotionType::Roll);
    EXPECT_NEAR(roll.Action->Direction.z, -1.0f, 1e-6f);  // taken from the stick direction
    // 0.18 s is 10.8 frames: still turning after 10, turned round after 11.
    s.Frames(10);
    // The absolute value is used because 180 and -180 are the same heading and either sign may
    // come out. At an even rate ten frames make about 167 degrees, well inside these bounds.
    EXPECT_GT(std::fabs(YawOf(*hero)), 90.0f);
    EXPECT_LT(std::fabs(YawOf(*hero)), 179.0f);
    s.Frames(1);
    EXPECT_NEAR(std::fabs(YawOf(*hero)), 180.0f, 0.01f);
    // The move runs over 0.85 of the clip, the state to 0.9 of it.
    const float length = ClipLength(*hero, "evadeSword");
    // Eleven frames have been run since the roll was given, so its start is found by counting
    // back.
    const float start = StateScene::Now() - 11.0f * kFrame;
    s.RunUntil(start + 0.85f * length + 1.5f * kFrame);
    EXPECT_NEAR(hero->Position().z, -hero->BlackBoard.RollDistance, 0.03f);
    // Lies between the end of the move and the end of the state. This works as long as the 0.05 of
    // the clip between them is longer than the slack of 1.5 frames, about 0.025 s.
    EXPECT_EQ(StateScene::Current(*hero), kRoll);
    s.RunUntil(start + 0.9f * length + 2.5f * kFrame);
    EXPECT_EQ(StateScene::Current(*hero), 0);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST(Roll, WithoutAStickDirectionTheHeroNeitherTurnsNorMoves) {
    StateScene s;
    // A starting yaw of 40 makes a turn towards some default heading visible, which a start at 0
    // could hide.
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f), 40.0f);
    StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    auto& roll = StateScene::State<game::AnimStateRoll>(*hero, kRoll);
    // No direction means no angle to cover, so the rotation time is exactly zero and can be
    // compared without a tolerance.
    EXPECT_EQ(roll.RotationTime, 0.0f);
    s.Frames(60);
    EXPECT_NEAR(YawOf(*hero), 40.0f, 1e-3f);
    EXPECT_NEAR(ry::Math::Magnitude(ry::Math::ProjectOnPlane(hero->Position(), ry::Math::Up())), 0.0f, 1e-3f);
}

TEST(Roll, TowardsATargetStopsAtWeaponRangeOfIt) {
    StateScene s;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Agent* target = s.Make(Kind::Peasant, "Target", ry::Vector3(6.0f, 0.0f, 0.0f), -90.0f);
    ActionHandle<game::ActionRoll> roll = ActionFactory::Create<game::ActionRoll>();
    // No stick direction is set here, so both the heading and the length of the roll have to come
    // from the target.
    roll->ToTarget = ry::Ref<Agent>(target);
    StateScene::Give(*hero, roll);
    s.Frames(60);
    // The roll stops short of the target: the end point is its x of 6 less the hero's WeaponRange,
    // not the full RollDistance of a free roll.
    EXPECT_NEAR(hero->Position().x, 6.0f - hero->BlackBoard.WeaponRange, 0.03f);
    EXPECT_NEAR(YawOf(*hero), 90.0f, 0.01f);
}

// ---- lever ----

class LeverTest : public testing::Test {
protected:
    // A lever at (1, 0, 1.5) whose entry point faces +X; its own clip is `objectClip`.
    game::TriggerObject* Lever(const char* objectClip) {
        ry::GameObject* lever = s.rt.CreateGameObject("Lever");
        // The lever stands half a unit from its entry point along x. With tolerances of 0.02 a
        // hero who lined up with the lever itself would fail the test.
        lever->GetTransform().SetPosition(ry::Vector3(1.5f, 0.0f, 1.5f));
        ry::GameObject* entry = s.rt.CreateGameObject("Entry", &lever->GetTransform());
        // These are world coordinates although the entry is a child of the lever: the hero is
        // expected at x = 1.0, not at 1.5 + 1.0 = 2.5.
        entry->GetTransform().SetPositionAndRotation(ry::Vector3(1.0f, 0.0f, 1.5f), Yaw(90.0f));
        auto* trigger = lever->AddComponent<game::TriggerObject>();
        trigger->entryTransform = ry::Ref<ry::Transform>(&entry->GetTransform());
        trigger->ObjectAnim = ry::AnimationClip::Load(objectClip);
        return trigger;
    }
    // A null lever is allowed on purpose; one test uses it to provoke the failure of a use without
    // its object.
    ActionHandle<game::ActionUseLever> Use(game::TriggerObject* lever) {
        ActionHandle<game::ActionUseLever> use = ActionFactory::Create<game::ActionUseLever>();
        use->InterObj = ry::Ref<game::TriggerObject>(lever);
        use->Interaction = game::E_InteractionType::On;
        return use;
    }

    // GoogleTest builds a new fixture for each test, so tests do not share a scene. The rows
    // inside one test do.
    StateScene s;
};

TEST_F(LeverTest, TheHeroStaysUntilTheLongerOfItsUseClipAndTheObjectsClipHasEnded) {
    struct Row {
        const char* objectClip;
    };
    // The lever's clip is longer (4 s) or shorter (0.3 s) than the hero's use clip (1.5 s).
    const Row rows[] = {{"doubleswordsman/attackWhirl"}, {"swordsman/blockStart"}};
    for (const Row& r : rows) {
        // Both rows run in one scene, so the hero's name includes the clip to keep the two apart.
        Agent* hero = s.Make(Kind::Hero, std::string("Hero_") + r.objectClip, ry::Vector3(0.0f));
        game::TriggerObject* lever = Lever(r.objectClip);
        // Stops the test here if the clip did not load, because its length is read further down.
        ASSERT_NE(lever->ObjectAnim, nullptr);
        StateScene::Give(*hero, Use(lever));
        ASSERT_EQ(StateScene::Current(*hero), kLever);
        auto& state = StateScene::State<game::AnimStateUseLever>(*hero, kLever);
        while (state.State == game::AnimStateUseLever::E_State::E_PREPARING_FOR_USE)
            s.Frames(1);
        // Lined up with the entry point.
        EXPECT_NEAR(hero->Position().x, 1.0f, 0.02f) << r.objectClip;
        EXPECT_NEAR(hero->Position().z, 1.5f, 0.02f) << r.objectClip;
        EXPECT_NEAR(YawOf(*hero), 90.0f, 0.01f) << r.objectClip;
        EXPECT_TRUE(hero->GetComponent<ry::Animation>()->IsPlaying("useLever"));
        // The use is timed from the moment the hero is in place. The time for lining up comes
        // before it and is not part of the expected length.
        const float used = StateScene::Now();
        // With the long object clip this is max(1.5, 4) = 4 s and the hero's own clip ends early;
        // with the short one it is max(1.5, 0.3) = 1.5 s and the lever finishes first.
        const float lasts = std::max(ClipLength(*hero, "useLever"), lever->ObjectAnim->Length());
        EXPECT_NEAR(state.EndOfStateTime, used + lasts, 1e-4f) << r.objectClip;
        // Two frames before the end the hero must still be held, and 2.5 frames after it he must
        // be free. Together the checks pin the end to a few frames.
        s.RunUntil(used + lasts - 2.0f * kFrame);
        EXPECT_EQ(StateScene::Current(*hero), kLever) << r.objectClip;
        s.RunUntil(used + lasts + 2.5f * kFrame);
        EXPECT_EQ(StateScene::Current(*hero), 0) << r.objectClip;
        // The next row puts another hero and lever in the same places, so this pair is removed and
        // a frame is run first.
        ry::Destroy(&hero->GetGameObject());
        ry::Destroy(&lever->GetGameObject());
        s.Frames(1);
    }
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(LeverTest, ASecondUseWhileOneRunsIsRefusedAndTheFirstGoesOn) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    game::TriggerObject* lever = Lever("swordsman/blockStart");
    StateScene::Give(*hero, Use(lever));
    auto& state = StateScene::State<game::AnimStateUseLever>(*hero, kLever);
    // 40 frames, about 0.67 s, are enough to line up and begin the use, but too few for the 1.5 s
    // use clip to end. The second use therefore arrives in the middle of the first.
    s.Frames(40);
    // The first action was given as a temporary, so its handle is fetched from the state to check
    // that it is still active and still the current one.
    ActionHandle<game::ActionUseLever> first = state.Action;
    ActionHandle<game::ActionUseLever> second = Use(lever);
    StateScene::Give(*hero, second);
    EXPECT_TRUE(second->IsFailed());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(state.Action, first);
    EXPECT_EQ(state.State, game::AnimStateUseLever::E_State::E_USING);
}

TEST_F(LeverTest, AUseWithoutItsObjectFailsAndEndsAtOnce) {
    ry::LogCapture log;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    ActionHandle<game::ActionUseLever> use = Use(nullptr);
    StateScene::Give(*hero, use);
    EXPECT_TRUE(use->IsFailed());
    EXPECT_TRUE(log.Contains("without its TriggerObject"));
    // The action fails on arrival, but the state needs a frame or so before the machine goes back
    // to index 0.
    s.Frames(2);
    EXPECT_EQ(StateScene::Current(*hero), 0);
}

TEST_F(LeverTest, TheEndOfTheUseTakesTheHeroOffWhatCarriedIt) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    game::TriggerObject* lever = Lever("swordsman/blockStart");
    ry::GameObject* lift = s.rt.CreateGameObject("Lift");
    StateScene::Give(*hero, Use(lever));
    // The hero is attached after the use has begun, so the cleared parent at the end must be the
    // work of leaving the use and not of entering it.
    hero->GetTransform().SetParent(&lift->GetTransform());
    // Up to 300 frames, 5 s, cover the lining up and the use; the limit keeps a state that does
    // not end from hanging the test.
    for (int i = 0; i < 300 && StateScene::Current(*hero) == kLever; ++i)
        s.Frames(1);
    EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
}

// ---- teleport ----

class TeleportTest : public testing::Test {
protected:
    game::Teleport* Point(float delay) {
        ry::GameObject* destination = s.rt.CreateGameObject("Destination");
        // The destination is far from the origin and turned by 90 degrees, so arrival shows
        // clearly in both position and yaw.
        destination->GetTransform().SetPositionAndRotation(ry::Vector3(10.0f, 0.0f, 5.0f), Yaw(90.0f));
        auto* teleport = s.rt.CreateGameObject("Teleport")->AddComponent<game::Teleport>();
        teleport->Destination = ry::Ref<ry::Transform>(&destination->GetTransform());
        teleport->TeleportDelay = delay;
        teleport->FadeOUtTime = 0.3f;
        return teleport;
    }
    // Records the start time right after giving the action. No frame runs in between, so the tests
    // can count the delay from this value.
    void Go(Agent& hero, game::Teleport* teleport, bool fade) {
        ActionHandle<game::ActionTeleport> action = ActionFactory::Create<game::ActionTeleport>();
        action->Teleport = ry::Ref<game::Teleport>(teleport);
        action->FadeGui = fade;
        StateScene::Give(hero, action);
        start = StateScene::Now();
    }

    StateScene s;
    float start = 0.0f;
};

TEST_F(TeleportTest, WithAScreenFadeTheHeroArrivesAfterDelayAndFadeAndTheStateEnds) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Go(*hero, Point(0.2f), true);
    ASSERT_EQ(StateScene::Current(*hero), kTeleport);
    // With a fade the move comes after 0.2 + 0.4 = 0.6 s. The 0.4 is 0.1 more than the FadeOUtTime
    // of 0.3 set in Point. Two frames before that moment the hero must not have moved.
    s.RunUntil(start + 0.2f + 0.4f - 2.0f * kFrame);
    EXPECT_NEAR(hero->Position().x, 0.0f, 1e-3f);
    s.RunUntil(start + 0.2f + 0.4f + 2.5f * kFrame);
    EXPECT_NEAR(hero->Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(YawOf(*hero), 90.0f, 0.01f);
    s.Frames(2);
    EXPECT_EQ(StateScene::Current(*hero), 0);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(TeleportTest, WithoutAFadeTheHeroArrivesAfterTheDelayAndWaitsForTheNextAction) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Go(*hero, Point(0.2f), false);
    // Without a fade the delay of 0.2 s alone decides when the hero arrives.
    s.RunUntil(start + 0.2f + 2.5f * kFrame);
    EXPECT_NEAR(hero->Position().x, 10.0f, 1e-3f);
    // After a further second the hero is still in the teleport state: here it does not end by
    // itself, and the roll given next is what takes him out of it.
    s.Frames(60);
    EXPECT_EQ(StateScene::Current(*hero), kTeleport);
    StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_ROLL));
    EXPECT_EQ(StateScene::Current(*hero), static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_ROLL));
}

TEST_F(TeleportTest, ATeleportReplacedBeforeItsDelayMovesNobody) {
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    Go(*hero, Point(0.5f), true);
    // Five frames are about 0.08 s, well inside the delay of 0.5 s, so the injury replaces a
    // teleport that is still waiting.
    s.Frames(5);
    StateScene::Give(*hero, ActionFactory::Create(ActionFactory::E_Type::E_INJURY));
    // Waits past 0.5 + 0.4 = 0.9 s, when the move would have happened, so a timer left running
    // would be caught.
    s.RunUntil(start + 1.5f);
    // A loose bound is enough: a completed teleport would put the hero at x = 10, while a small
    // shift from the injury is of no interest here.
    EXPECT_LT(hero->Position().x, 1.0f);
}

TEST_F(TeleportTest, ATeleportWithoutADestinationFailsAndSaysSo) {
    ry::LogCapture log;
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(0.0f));
    // The component is created directly and not through Point, which would fill in Destination.
    auto* teleport = s.rt.CreateGameObject("Nowhere")->AddComponent<game::Teleport>();
    Go(*hero, teleport, true);
    EXPECT_TRUE(log.Contains("has no Destination"));
    s.Frames(2);
    EXPECT_EQ(StateScene::Current(*hero), 0);
}

// ---- scripted clip ----

TEST(PlayAnim, PlaysTheNamedClipForMostOfItsLengthAndRefusesASecond) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    ActionHandle<game::ActionPlayAnim> play = ActionFactory::Create<game::ActionPlayAnim>();
    play->AnimName = "idleTount";
    StateScene::Give(*swordsman, play);
    ASSERT_EQ(StateScene::Current(*swordsman), kPlayAnim);
    EXPECT_EQ(swordsman->BlackBoard.MotionType, game::E_MotionType::AnimationDrive);
    EXPECT_TRUE(swordsman->GetComponent<ry::Animation>()->IsPlaying("idleTount"));
    ActionHandle<game::ActionPlayAnim> second = ActionFactory::Create<game::ActionPlayAnim>();
    second->AnimName = "idle";
    StateScene::Give(*swordsman, second);
    // The scripted clip cannot be interrupted by another of its kind: the newcomer fails and the
    // running one stays active.
    EXPECT_TRUE(second->IsFailed());
    EXPECT_TRUE(play->IsActive());
    // No frame has run since the first action was given, so this is still the start of its clip.
    const float start = StateScene::Now();
    const float ends = start + 0.9f * ClipLength(*swordsman, "idleTount");
    // The state ends at 0.9 of the clip. It is checked 1.5 frames before and 2.5 frames after,
    // since the change falls on a frame boundary.
    s.RunUntil(ends - 1.5f * kFrame);
    EXPECT_EQ(StateScene::Current(*swordsman), kPlayAnim);
    s.RunUntil(ends + 2.5f * kFrame);
    EXPECT_EQ(StateScene::Current(*swordsman), 0);
    EXPECT_TRUE(play->IsSuccess());
}

TEST(PlayAnim, WithoutAUsableClipTheActionFailsAtOnce) {
    ry::LogCapture log;
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    const char* names[] = {"", "noSuchClip"};
    for (const char* name : names) {
        ActionHandle<game::ActionPlayAnim> play = ActionFactory::Create<game::ActionPlayAnim>();
        play->AnimName = name;
        StateScene::Give(*swordsman, play);
        EXPECT_TRUE(play->IsFailed()) << "'" << name << "'";
        // The machine must be back at index 0 before the next name is tried. Otherwise that action
        // could fail because the state is busy and not because of its clip.
        s.Frames(2);
        EXPECT_EQ(StateScene::Current(*swordsman), 0);
    }
    EXPECT_TRUE(log.Contains("has no clip 'noSuchClip'"));
}

TEST(PlayAnim, AnIdleActionClipTurnsTowardsTheDesiredTarget) {
    StateScene s;
    Agent* swordsman = s.Make(Kind::Swordsman, "Swordsman", ry::Vector3(0.0f));
    Agent* hero = s.Make(Kind::Hero, "Hero", ry::Vector3(3.0f, 0.0f, 0.0f));
    // The target has to be on the blackboard before the action is given, because the idle action
    // created below is handed no target of its own.
    swordsman->BlackBoard.DesiredTarget = ry::Ref<Agent>(hero);
    StateScene::Give(*swordsman, ActionFactory::Create(ActionFactory::E_Type::E_PLAY_IDLE_ANIM));
    ASSERT_EQ(StateScene::Current(*swordsman), kPlayAnim);
    EXPECT_TRUE(StateScene::State<game::AnimStatePlayAnim>(*swordsman, kPlayAnim).LookAtTarget);
    s.Frames(30);  // 0.5 s at 100 degrees per second
    // The hero is at +X, a full turn of 90 degrees. After half a second the swordsman is just past
    // half of it, so this tests the speed of the turn and not its final heading. The tolerance is
    // a little under two frames of turning.
    EXPECT_NEAR(YawOf(*swordsman), 50.0f, 3.0f);
}

}  // namespace
