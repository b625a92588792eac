// The order slot: an accepted strike, roll or lever use keeps walks and further strikes out
// until the animation machine is back at idle; presses made meanwhile are lost, not queued.
#include <gtest/gtest.h>

#include <numeric>

#include "game/agent/ActionAttack.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/AgentOrderFactory.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;
using OrderType = AgentOrder::E_OrderType;

namespace {

class PlayerOrderSlot : public testing::Test {
protected:
    void SetUp() override {
        scene.MakeBareHero();
        scene.Frame();
    }
    int Strikes() const {
        const auto& s = scene.player->StrikesIssued();
        return std::accumulate(s.begin(), s.end(), 0);
    }
    size_t Progress() const { return scene.player->ComboProgress().size(); }

    HeroScene scene;
};

TEST_F(PlayerOrderSlot, HoldingXStrikesOncePerFinishedStrike) {
    scene.Hold('j');
    scene.Frames(20);  // one strike in progress the whole time
    EXPECT_EQ(Strikes(), 1);
    EXPECT_EQ(Progress(), 1u);
    EXPECT_EQ(scene.Order(), OrderType::E_ATTACK);
    for (int strike = 2; strike <= 5; ++strike) {
        scene.FreeSlot();  // the strike ended
        scene.Frames(20);
        EXPECT_EQ(Strikes(), strike);
        EXPECT_EQ(Progress(), static_cast<size_t>(strike));
    }
    EXPECT_EQ(scene.LastMove()->AnimName, "attackXXXXX");
    EXPECT_EQ(scene.player->FullCombosIssued(), 1);
}

TEST_F(PlayerOrderSlot, AnXPressedAndReleasedDuringAStrikeIsLost) {
    scene.Tap('j');
    ASSERT_EQ(scene.Order(), OrderType::E_ATTACK);
    scene.Tap('j');
    scene.Tap('k');
    EXPECT_EQ(Strikes(), 1);
    EXPECT_EQ(Progress(), 1u);
    EXPECT_EQ(scene.player->BufferedOrderCount(), 0);
    scene.FreeSlot();
    scene.Frames(10);
    EXPECT_EQ(Strikes(), 1);  // nothing was kept for later
}

TEST_F(PlayerOrderSlot, WalkingIsRefusedDuringAStrike) {
    scene.Tap('j');
    const ry::Vector3 before = scene.player->LastDir();
    scene.Hold('d');
    scene.Frames(5);
    EXPECT_EQ(scene.player->LastDir(), before);
    EXPECT_EQ(scene.Order(), OrderType::E_ATTACK);
    scene.FreeSlot();
    scene.Frame();
    EXPECT_EQ(scene.Order(), OrderType::E_GOTO);
}

TEST_F(PlayerOrderSlot, ARollIsTakenDuringAStrikeButNotDuringALeverUse) {
    scene.Tap('j');
    scene.Tap(' ');
    EXPECT_EQ(scene.Order(), OrderType::E_DODGE);
    EXPECT_EQ(Progress(), 0u);

    scene.FreeSlot();
    scene.Tap('j');
    scene.agent->WorldState.SetWSProperty(E_PropKey::E_ORDER, OrderType::E_USE);
    scene.Tap(' ');
    EXPECT_EQ(scene.Order(), OrderType::E_USE);
    EXPECT_EQ(Progress(), 1u);  // the refused roll cleared nothing
}

TEST_F(PlayerOrderSlot, AnUnfinishedStrikeOnTheBlackboardHoldsTheSlotToo) {
    ActionHandle<ActionAttack> running = ActionFactory::Create<ActionAttack>();
    scene.agent->BlackBoard.ActionAdd(running);
    scene.Hold('j');
    scene.Frame();
    EXPECT_NE(scene.Order(), OrderType::E_ATTACK);  // not taken in: held back instead
    EXPECT_EQ(scene.player->BufferedOrderCount(), 1);
    scene.Frame();
    EXPECT_NE(scene.Order(), OrderType::E_ATTACK);
    running->AttackPhaseDone = true;  // the hit is out: the next strike may come
    scene.Frame();
    EXPECT_EQ(scene.Order(), OrderType::E_ATTACK);
}

TEST_F(PlayerOrderSlot, AnAnnouncedStrikeLetsOneStrikeWaitAndARollThrowsItAway) {
    // The blackboard announces actions to its handlers; an announced strike lets the hero hold
    // one attack order back while the slot is busy.
    ActionHandle<ActionAttack> announced = ActionFactory::Create<ActionAttack>();
    announced->AttackPhaseDone = true;
    scene.agent->BlackBoard.ActionAdd(announced);
    EXPECT_TRUE(scene.agent->WorldState.GetWSProperty(E_PropKey::E_ALERTED)->GetBool());
    EXPECT_TRUE(scene.player->CouldBufferNewOrder());

    const int ordersInUse = AgentOrderFactory::InUseCount();
    scene.Tap('j');  // taken in
    scene.Tap('j');  // slot busy: held back
    EXPECT_EQ(scene.player->BufferedOrderCount(), 1);
    EXPECT_EQ(AgentOrderFactory::InUseCount(), ordersInUse + 1);
    EXPECT_FALSE(scene.player->CouldBufferNewOrder());
    scene.Tap(' ');
    EXPECT_EQ(scene.player->BufferedOrderCount(), 0);
    EXPECT_EQ(AgentOrderFactory::InUseCount(), ordersInUse);
}

TEST_F(PlayerOrderSlot, AnInjuryEmptiesTheComboAndFreesTheSlot) {
    scene.Tap('j');
    ASSERT_EQ(Progress(), 1u);
    scene.agent->BlackBoard.ActionAdd(ActionFactory::Create(ActionFactory::E_Type::E_INJURY));
    EXPECT_EQ(Progress(), 0u);
    EXPECT_EQ(scene.Order(), OrderType::E_NONE);
}

}  // namespace
