// The bot's way through a level when nothing is left to fight: the zone ahead when the way is
// open, waiting at a closed barrier or while a zone still releases, the lever to pull when a wall
// is in the way, the teleport that lands nearer, stepping round a hazard, and the zones cleared.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/bot/BotNavigator.h"
#include "game/enemies/DamageObject.h"
#include "game/level/PadLock.h"
#include "game/level/SpawnZone.h"
#include "game/level/Teleport.h"
#include "game/level/TriggerObject.h"

namespace {

using game::BotNavigator;

class NavScene : public ::testing::Test {
protected:
    void SetUp() override {
        zone = rt.CreateGameObject("Zone");
        zone->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 20.0f));
        spawn = zone->AddComponent<game::SpawnZone>();
        rt.Step(1.0f / 60.0f);
    }
    ry::GameObject* Wall(const char* name, float z) {
        ry::GameObject* w = rt.CreateGameObject(name);
        w->GetTransform().SetPosition(ry::Vector3(0.0f, 1.0f, z));
        w->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(20.0f, 3.0f, 1.0f));
        return w;
    }
    BotNavigator::Move Look(ry::Vector3& goal) {
        rt.Step(1.0f / 60.0f);  // colliders take their places
        nav.Look(hero);
        return nav.Goal(hero, goal);
    }

    ry::Runtime rt;
    ry::GameObject* zone = nullptr;
    game::SpawnZone* spawn = nullptr;
    ry::Vector3 hero{0.0f, 0.0f, 0.0f};
    BotNavigator nav;
};

TEST_F(NavScene, WalksToTheZoneAheadWhenTheWayIsOpen) {
    ry::Vector3 goal;
    ASSERT_EQ(Look(goal), BotNavigator::Move::Walk);
    EXPECT_EQ(goal, ry::Vector3(0.0f, 0.0f, 20.0f));
}

TEST_F(NavScene, WaitsAtAClosedBarrierAndWhileAZoneStillReleases) {
    ry::GameObject* gate = rt.CreateGameObject("Gate");
    ry::GameObject* block = Wall("Block", 10.0f);
    block->GetTransform().SetParent(&gate->GetTransform(), true);
    auto* lock = gate->AddComponent<game::PadLock>();
    lock->Collision = ry::Ref<ry::GameObject>(block);
    lock->Lock();
    ry::Vector3 goal;
    EXPECT_EQ(Look(goal), BotNavigator::Move::Wait);

    lock->Reset();
    spawn->State = game::SpawnZone::E_State::E_SPAWNING_ENEMIES;
    EXPECT_EQ(Look(goal), BotNavigator::Move::Wait);
}

TEST_F(NavScene, PullsTheLeverWhenAWallIsInTheWayThenTakesTheTeleport) {
    Wall("Wall", 10.0f);
    ry::GameObject* lever = rt.CreateGameObject("Lever");
    lever->GetTransform().SetPosition(ry::Vector3(4.0f, 0.0f, 5.0f));
    auto* sphere = lever->AddComponent<ry::SphereCollider>();
    sphere->SetIsTrigger(true);
    lever->AddComponent<game::TriggerObject>();
    ry::GameObject* pad = rt.CreateGameObject("Pad");
    pad->GetTransform().SetPosition(ry::Vector3(-3.0f, 0.0f, 6.0f));
    auto* teleport = pad->AddComponent<game::Teleport>();
    ry::GameObject* there = rt.CreateGameObject("There");
    there->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 15.0f));
    teleport->Destination = ry::Ref<ry::Transform>(&there->GetTransform());

    ry::Vector3 goal;
    ASSERT_EQ(Look(goal), BotNavigator::Move::Walk);
    EXPECT_EQ(goal, ry::Vector3(4.0f, 0.0f, 5.0f));  // the lever first
    sphere->SetEnabled(false);                       // pulled
    ASSERT_EQ(Look(goal), BotNavigator::Move::Walk);
    EXPECT_EQ(goal, ry::Vector3(-3.0f, 0.0f, 6.0f));  // then the teleport past the wall
}

TEST_F(NavScene, StepsRoundAHazardOnTheWay) {
    ry::GameObject* spikes = rt.CreateGameObject("Spikes");
    spikes->GetTransform().SetPosition(ry::Vector3(0.2f, 0.0f, 8.0f));
    auto* box = spikes->AddComponent<ry::BoxCollider>();
    box->SetSize(ry::Vector3(2.0f, 1.0f, 2.0f));
    box->SetIsTrigger(true);
    spikes->AddComponent<game::DamageObject>();
    ry::Vector3 goal;
    ASSERT_EQ(Look(goal), BotNavigator::Move::Walk);
    // a point beside the spikes (on the side the way passes), clear of their edge
    EXPECT_NEAR(goal.z, 8.0f, 1e-4f);
    EXPECT_LT(goal.x, 0.2f - 1.0f - 1.0f);
}

TEST_F(NavScene, CountsTheZonesClearedAndNoticesTheWin) {
    spawn->nextLevel = true;
    spawn->State = game::SpawnZone::E_State::E_FINISHED;
    ry::Vector3 goal;
    EXPECT_EQ(Look(goal), BotNavigator::Move::Done);
    EXPECT_EQ(nav.ZonesCleared(), 1);
    EXPECT_TRUE(nav.LevelWon());
    Look(goal);
    EXPECT_EQ(nav.ZonesCleared(), 1);  // counted once
    nav.Reset();
    EXPECT_EQ(nav.ZonesCleared(), 0);
    EXPECT_FALSE(nav.LevelWon());
}

}  // namespace
