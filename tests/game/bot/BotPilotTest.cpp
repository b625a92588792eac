// The bot pilot: it plays the hero through the touch-input layer only, walks to the nearest enemy,
// strikes through full combos, rolls out of the way of an arrow, and ends the run when there is
// nothing left or the hero has died.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/agent/Agent.h"
#include "game/bot/BotPilot.h"
#include "game/enemies/ArrowManager.h"
#include "game/level/SpawnZone.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

class BotPilotTest : public testing::Test {
protected:
    void SetUp() override {
        hero = ry::Instantiate(ry::Resources::Load("Prefabs/Player/Hero"));
        ASSERT_NE(hero, nullptr);
        player = hero->GetComponent<Player>();
        agent = hero->GetComponent<Agent>();
        scene.player = player;
        scene.agent = agent;
        scene.MakeZone()->State = SpawnZone::E_State::E_IN_PROGRESS;  // fighting in it already
        BotPilot::Install(scene.rt);
    }
    void TearDown() override { ry::Input::System().ClearVirtual(); }

    Agent* AddTarget(const ry::Vector3& at, int health) {
        Agent* e = scene.AddEnemy("Target", at);
        e->GetTransform().SetRotation(ry::Math::Euler(0.0f, 180.0f, 0.0f));  // facing the hero
        e->BlackBoard.MaxHealth = health;
        e->BlackBoard.Health = static_cast<float>(health);
        return e;
    }
    BotSummary Summary() { return BotPilot::Summary(scene.rt); }

    HeroScene scene;
    ry::GameObject* hero = nullptr;
    Player* player = nullptr;
    Agent* agent = nullptr;
};

TEST_F(BotPilotTest, WalksToTheNearestEnemyAndStrikesThroughAFullCombo) {
    AddTarget(ry::Vector3(0.0f, 0.0f, 9.0f), 100000);  // too tough to die in this test
    Agent* nearest = AddTarget(ry::Vector3(-4.0f, 0.0f, 4.0f), 100000);
    const float before = ry::Math::Distance(agent->Position(), nearest->Position());
    scene.Frames(120);
    EXPECT_LT(ry::Math::Distance(agent->Position(), nearest->Position()), before - 1.0f);
    scene.Frames(1080);
    const BotSummary s = Summary();
    EXPECT_GT(s.distanceWalked, 1.0f);
    const int full = std::accumulate(s.fullCombos.begin(), s.fullCombos.end(), 0,
                                     [](int sum, const auto& c) { return sum + c.second; });
    EXPECT_GE(full, 1);
    int strikes = 0;
    for (const auto& [clip, count] : s.strikes)
        strikes += count;
    EXPECT_GE(strikes, 5 * full);
    EXPECT_LT(nearest->BlackBoard.Health, 100000.0f);  // the strikes landed on it (or one from behind killed it)
}

TEST_F(BotPilotTest, RollsOutOfTheWayOfAnArrowComingAtTheHero) {
    AddTarget(ry::Vector3(0.0f, 0.0f, 30.0f), 100000);  // far off: the bot walks towards +Z
    auto* arrows = scene.rt.CreateGameObject("Arrows")->AddComponent<ArrowManager>();
    Agent* archer = scene.AddEnemy("Archer", ry::Vector3(-30.0f, 0.0f, 0.0f));
    scene.Frames(30);
    const ry::Vector3 at = agent->Position();
    // From 7 units to the hero's right, flying at it along -X.
    arrows->SpawnArrow(*archer, at + ry::Vector3(7.0f, 1.5f, 0.0f), ry::Vector3(-1.0f, 0.0f, 0.0f), 15.0f, 10.0f);
    bool rolled = false;
    for (int i = 0; i < 30 && !rolled; ++i) {
        scene.Frame();
        rolled = scene.Order() == AgentOrder::E_OrderType::E_DODGE;
    }
    EXPECT_TRUE(rolled);
    EXPECT_EQ(Summary().rolls, 1);
    // The roll goes along the hero's facing, which the bot turned across the arrow's line.
    EXPECT_LT(std::fabs(agent->Forward().x), 0.6f);
    scene.Frames(40);
    EXPECT_FLOAT_EQ(agent->BlackBoard.Health, static_cast<float>(agent->BlackBoard.MaxHealth));
    EXPECT_EQ(Summary().arrowsShot, 1);
    EXPECT_EQ(Summary().arrowsHit, 0);
}

TEST_F(BotPilotTest, EndsTheRunOnceNothingIsLeft) {
    Agent* last = AddTarget(ry::Vector3(0.0f, 0.0f, 3.0f), 100);
    scene.Frames(10);
    EXPECT_FALSE(scene.rt.QuitRequested());
    last->BlackBoard.Health = 0.0f;
    scene.Frames(90);
    EXPECT_TRUE(scene.rt.QuitRequested());
    EXPECT_EQ(scene.rt.ExitCode(), 0);
    const BotSummary s = Summary();
    EXPECT_EQ(s.outcome, "cleared");
    EXPECT_EQ(s.kills, 1);
    EXPECT_TRUE(s.heroFound);
    EXPECT_EQ(s.heroMaxHealth, static_cast<float>(agent->BlackBoard.MaxHealth));
}

TEST_F(BotPilotTest, WithNoEnemyInSightItWalksToTheZoneWaitingForTheHero) {
    SpawnZone* next = scene.rt.CreateGameObject("Zone2")->AddComponent<SpawnZone>();
    next->GetTransform().SetPosition(ry::Vector3(6.0f, 0.0f, 0.0f));
    scene.Frames(180);
    EXPECT_FALSE(scene.rt.QuitRequested());
    EXPECT_LT(ry::Math::Distance(agent->Position(), next->GetTransform().Position()), 4.0f);
}

TEST_F(BotPilotTest, TheHerosDeathEndsTheRun) {
    AddTarget(ry::Vector3(0.0f, 0.0f, 6.0f), 100);
    scene.Frames(10);
    ry::LogCapture quiet;  // "Game Over" and the missing menu scene in test content
    agent->BlackBoard.Health = 0.0f;
    scene.Frames(130);
    EXPECT_TRUE(scene.rt.QuitRequested());
    EXPECT_EQ(Summary().outcome, "died");
}

TEST_F(BotPilotTest, LeavesAnEnemyDestroyedWhileUpAndGoesForOneThatCameLater) {
    Agent* first = AddTarget(ry::Vector3(0.0f, 0.0f, 6.0f), 100000);
    scene.Frames(40);  // seen and walked towards
    ry::Destroy(&first->GetGameObject());
    scene.Frames(5);
    Agent* later = AddTarget(ry::Vector3(-7.0f, 0.0f, -7.0f), 100000);
    const float before = ry::Math::Distance(agent->Position(), later->Position());
    scene.Frames(120);
    EXPECT_LT(ry::Math::Distance(agent->Position(), later->Position()), before - 2.0f);
    EXPECT_EQ(Summary().kills, 0);  // the first went while it was up: no kill
    EXPECT_FALSE(scene.rt.QuitRequested());
}

// The frame-cost benchmark and long soak runs reload the Sandbox under a pilot that stays
// installed: what it watched goes with the old scene, and it fights the new scene's enemies.
TEST(BotPilotReload, FightsTheEnemiesOfAReloadedScene) {
    ry::Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    BotPilot& pilot = BotPilot::Install(rt);
    rt.StepFrames(120);
    const BotSummary first = pilot.Report();
    ASSERT_TRUE(first.heroFound);
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    pilot.Rearm();
    rt.StepFrames(360);
    const BotSummary second = pilot.Report();
    EXPECT_GT(second.distanceWalked, first.distanceWalked + 1.0f);
    int strikes = 0;
    for (const auto& [clip, count] : second.strikes)
        strikes += count;
    EXPECT_GT(strikes, 0);
    EXPECT_FALSE(rt.QuitRequested());
    ry::Input::System().ClearVirtual();
}

TEST(BotPilotAbsent, ASummaryWithoutAPilotSaysSo) {
    ry::Runtime rt;
    EXPECT_EQ(BotPilot::Summary(rt).outcome, "no_bot");
}

}  // namespace
