// The swordsman's block: guard up, held for the block's Time (a single update for Time 0), down;
// the step back while held; absorbed and breaking blows; a second block refused; a block cut short.
#include <gtest/gtest.h>

#include <vector>

#include "AnimStateScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimStateBlocking.h"

using namespace anim_state_test;
using game::ActionFactory;
using game::ActionHandle;
using game::Agent;
using game::AnimStateBlocking;
using Phase = AnimStateBlocking::E_State;

namespace {

// States are compared as plain ints, so the enum values are cast here once. State 0 is where the
// machine rests after a block.
constexpr int kBlock = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_BLOCK);
constexpr int kInjury = static_cast<int>(game::AnimFSMEnemySwordsman::E_MyAnimState::E_INJURY);

// The two stand face to face along z with 1.5 units between them, so every step or push away from
// the attacker shows as the guard's z getting smaller.
class BlockingTest : public testing::Test {
protected:
    void SetUp() override {
        guard = s.Make(Kind::Swordsman, "Guard", ry::Vector3(0.0f));
        attacker = s.Make(Kind::Peasant, "Attacker", ry::Vector3(0.0f, 0.0f, 1.5f), 180.0f);
    }
    // Takes the time after handing over the action, and the tests count their deadlines from it.
    // The local handle is gone on return, so it does not add to the actions in use.
    void Block(float time) {
        ActionHandle<game::ActionBlock> block = ActionFactory::Create<game::ActionBlock>();
        block->Attacker = ry::Ref<Agent>(attacker);
        block->Time = time;
        StateScene::Give(*guard, block);
        start = StateScene::Now();
    }
    void Blow(bool breaks) {
        ActionHandle<game::ActionDamageBlocked> blow = ActionFactory::Create<game::ActionDamageBlocked>();
        blow->Attacker = ry::Ref<Agent>(attacker);
        blow->BreakBlock = breaks;
        StateScene::Give(*guard, blow);
    }
    // Gives the state's object even when another state is current; the last test reads it after
    // the injury has taken over.
    AnimStateBlocking& State() { return StateScene::State<AnimStateBlocking>(*guard, kBlock); }
    // Reads the length from the guard's own clip, so expected times follow the animation data. The
    // name must be one of its clips, as the result is used directly.
    float Clip(const char* name) { return guard->GetComponent<ry::Animation>()->GetState(name)->Length(); }

    StateScene s;
    Agent* guard = nullptr;
    Agent* attacker = nullptr;
    float start = 0.0f;
};

TEST_F(BlockingTest, ABlockWithTimeZeroHoldsTheGuardForOneUpdateThenLowersIt) {
    Block(0.0f);
    ASSERT_EQ(StateScene::Current(*guard), kBlock);
    EXPECT_EQ(State().State, Phase::E_START);
    EXPECT_EQ(guard->BlackBoard.MotionType, game::E_MotionType::Block);
    EXPECT_TRUE(guard->GetComponent<ry::Animation>()->IsPlaying("blockStart"));
    std::vector<Phase> phases;
    int heldUpdates = 0;
    // The three-second limit ends the loop if the block never does; the check for state 0 below
    // then fails.
    while (StateScene::Current(*guard) == kBlock && StateScene::Now() < start + 3.0f) {
        s.Frames(1);
        // Checked again because the frame just run may have ended the block, and its phase would
        // no longer count.
        if (StateScene::Current(*guard) != kBlock)
            break;
        // Only changes are recorded, so a phase lasting many frames appears once; held updates are
        // counted separately.
        if (phases.empty() || phases.back() != State().State)
            phases.push_back(State().State);
        heldUpdates += State().State == Phase::E_BLOCK ? 1 : 0;
    }
    // Start, then the hold (entered by the update that ends the start clip), lowered by the next.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::E_START, Phase::E_BLOCK, Phase::E_END}));
    EXPECT_EQ(heldUpdates, 1);
    // That one held update stepped half a unit away from the attacker.
    EXPECT_NEAR(guard->Position().z, -0.5f, 0.02f);
    EXPECT_EQ(StateScene::Current(*guard), 0);
    // Each clip counts as done at 90 percent of its length; four frames are allowed for the held
    // update and the phase changes.
    EXPECT_LT(StateScene::Now(), start + 0.9f * Clip("blockStart") + 0.9f * Clip("blockEnd") + 4.0f * kFrame);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(BlockingTest, ALongerBlockHoldsTheGuardUntilItsTimeAndKeepsFacingTheAttacker) {
    Block(1.0f);
    s.RunUntil(start + 0.5f);
    EXPECT_EQ(State().State, Phase::E_BLOCK);
    EXPECT_EQ(guard->BlackBoard.MotionType, game::E_MotionType::Block);
    EXPECT_TRUE(guard->IsBlocking());
    // The attacker walks round to the guard's right: the guard turns after it at 100 degrees per second.
    attacker->GetTransform().SetPosition(ry::Vector3(2.0f, 0.0f, guard->Position().z));
    // At 100 degrees per second this covers 30 of the 90 degrees to the attacker, so the turn is
    // caught midway.
    s.Frames(18);  // 0.3 s
    EXPECT_NEAR(YawOf(*guard), 30.0f, 3.0f);
    // The extra half frame keeps the check off the deadline itself, where rounding could decide;
    // the whole frame lets an update notice it.
    s.RunUntil(start + 1.0f + 1.5f * kFrame);
    EXPECT_EQ(State().State, Phase::E_END);
    EXPECT_EQ(guard->BlackBoard.MotionType, game::E_MotionType::None);
}

TEST_F(BlockingTest, ASecondBlockIsRefusedAndTheFirstGoesOn) {
    ry::LogCapture log;
    Block(1.0f);
    // Kept to show below that the state still holds this very action after the refusal.
    ActionHandle<game::ActionBlock> first = State().ActionBlock;
    ActionHandle<game::ActionBlock> second = ActionFactory::Create<game::ActionBlock>();
    StateScene::Give(*guard, second);
    EXPECT_TRUE(log.Contains("obsolete AgentActionBlock arrived"));
    EXPECT_TRUE(second->IsFailed());
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(State().ActionBlock, first);
}

TEST_F(BlockingTest, AnAbsorbedBlowPushesBackThreeQuartersOfAUnitAndTheGuardIsHeldAgain) {
    Block(2.0f);
    s.RunUntil(start + 0.5f);
    // Measured from here because the step back during the hold has already moved the guard.
    const float z = guard->Position().z;
    Blow(false);
    EXPECT_EQ(State().State, Phase::E_BLOCK_HIT);
    EXPECT_EQ(guard->BlackBoard.MotionType, game::E_MotionType::BlockingAttack);
    s.Frames(8);
    EXPECT_NEAR(guard->Position().z, z - 0.75f, 0.03f);
    // Counted from eight frames after the blow, so the hit clip is surely over, while the block's
    // two seconds must still be running.
    s.RunUntil(StateScene::Now() + 0.9f * Clip("blockHit") + 1.5f * kFrame);
    EXPECT_EQ(State().State, Phase::E_BLOCK);  // time left: guard held again
    EXPECT_FALSE(State().ActionDamageBlocked);
}

TEST_F(BlockingTest, ABlowAfterTheBlockTimeLowersTheGuardAfterItsClip) {
    Block(0.5f);
    s.RunUntil(start + 0.4f);
    Blow(false);
    s.RunUntil(start + 0.6f);
    // The block's time ran out 0.1 s ago, yet the hit phase goes on: the deadline is acted on only
    // once the clip is done.
    EXPECT_EQ(State().State, Phase::E_BLOCK_HIT);
    s.RunUntil(start + 0.4f + 0.9f * Clip("blockHit") + 1.5f * kFrame);
    EXPECT_EQ(State().State, Phase::E_END);
}

TEST_F(BlockingTest, ABreakingBlowPushesTwoUnitsAwayOverMostOfTheFailedClip) {
    Block(2.0f);
    s.RunUntil(start + 0.5f);
    const float z = guard->Position().z;
    Blow(true);
    EXPECT_EQ(State().State, Phase::E_END);
    // An ordinary lowering shares this phase but sets the motion type to None; a broken guard is
    // told apart by Injury.
    EXPECT_EQ(guard->BlackBoard.MotionType, game::E_MotionType::Injury);
    EXPECT_NEAR(State().MoveTime, 0.8f * Clip("blockFailed"), 1e-5f);
    s.RunUntil(StateScene::Now() + 0.8f * Clip("blockFailed") + 1.5f * kFrame);
    EXPECT_NEAR(guard->Position().z, z - 2.0f, 0.05f);
    for (int i = 0; i < 120 && StateScene::Current(*guard) == kBlock; ++i)
        s.Frames(1);
    EXPECT_EQ(StateScene::Current(*guard), 0);
    EXPECT_EQ(s.ActionsInUse(), 0);
}

TEST_F(BlockingTest, ABlockCutShortByAnInjuryFinishesBothItsActions) {
    Block(2.0f);
    s.RunUntil(start + 0.5f);
    Blow(false);
    // Both handles are copied first, since the state clears its own when it is left.
    ActionHandle<game::ActionBlock> block = State().ActionBlock;
    ActionHandle<game::ActionDamageBlocked> blow = State().ActionDamageBlocked;
    // No frame is run afterwards: giving the injury alone must switch states and finish both
    // actions, as successes and not as failures.
    StateScene::Give(*guard, ActionFactory::Create(ActionFactory::E_Type::E_INJURY));
    EXPECT_EQ(StateScene::Current(*guard), kInjury);
    EXPECT_TRUE(block->IsSuccess());
    EXPECT_TRUE(blow->IsSuccess());
    EXPECT_FALSE(State().ActionBlock);
    EXPECT_FALSE(State().ActionDamageBlocked);
}

}  // namespace
