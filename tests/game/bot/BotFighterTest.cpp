// The bot's fighting sense: it rolls away from a whirl close by (and runs from one further off),
// rolls out of the line of an arrow coming at the hero, rolls back from a strike beginning while
// the hero is not striking (and stands its ground while it is), keeps its path and its rolls out
// of hazards, and keeps the fight's tally (lowest health, strikes begun per kind, arrows).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/agent/ActionAttackWhirl.h"
#include "game/agent/ActionFactory.h"
#include "game/anim/AnimSet.h"
#include "game/bot/BotFighter.h"
#include "game/enemies/DamageObject.h"
#include "tests/game/enemies/EnemyTestScene.h"

using namespace enemy_test;
using game::Agent;
using game::BotFighter;

namespace {

class BotFighterTest : public testing::Test {
protected:
    void SetUp() override { hero = s.MakeHero(ry::Vector3(0.0f), 0.0f); }

    // An enemy that never notices the hero on its own (the test sets what it does).
    Agent* Enemy(const char* templ, const char* brain, const ry::Vector3& at, float yaw = 180.0f) {
        Agent* e = s.MakeEnemy(templ, brain, at, yaw, R"("EyeRange": 0.5)");
        enemies.push_back(ry::Ref<Agent>(e));
        return e;
    }
    // Decides `frames` times; returns the first roll's heading (zero when none came).
    ry::Vector3 RollHeading(int frames, bool striking = false) {
        for (int i = 0; i < frames; ++i) {
            fighter.Watch(*hero, enemies);
            const BotFighter::Dodge d = fighter.Decide(*hero, striking, enemies);
            if (d.roll)
                return d.heading;
        }
        return ry::Vector3(0.0f);
    }

    EnemyScene s;
    Agent* hero = nullptr;
    std::vector<ry::Ref<Agent>> enemies;
    BotFighter fighter;
};

TEST_F(BotFighterTest, RollsAwayFromAWhirlCloseByAndRunsFromOneFurtherOff) {
    struct Case {
        float distance;
        bool rolls;
    };
    for (const Case c : {Case{2.5f, true}, Case{4.5f, false}}) {
        Agent* fighterAgent =
            Enemy("EnemyDoubleSwordsman", "ComponentEnemyDoubleSowrdman", ry::Vector3(0.0f, 0.0f, c.distance));
        game::ActionHandle<game::ActionAttackWhirl> whirl = game::ActionFactory::Create<game::ActionAttackWhirl>();
        whirl->Data = ry::Ref<game::AnimAttackData>(fighterAgent->AnimSet->GetWhirlAttackAnim());
        StateScene::Give(*fighterAgent, whirl);
        fighter.Watch(*hero, enemies);
        const BotFighter::Dodge first = fighter.Decide(*hero, false, enemies);
        ASSERT_TRUE(first.active) << c.distance;
        EXPECT_LT(first.heading.z, -0.9f) << c.distance;  // away from the spin, along -Z
        EXPECT_EQ(first.run, !c.rolls) << c.distance;
        if (c.rolls) {
            const ry::Vector3 h = RollHeading(10);
            EXPECT_LT(h.z, -0.9f) << c.distance;
        }
        ry::Destroy(&fighterAgent->GetGameObject());
        enemies.clear();
        s.Frames(1);
        fighter.Rearm();
    }
}

TEST_F(BotFighterTest, RollsOutOfTheLineOfAnArrowComingAtTheHero) {
    game::ArrowManager* arrows = s.MakeArrowManager();
    Agent* archer = Enemy("EnemyBowman", "ComponentEnemyArcher", ry::Vector3(-20.0f, 0.0f, 0.0f), 90.0f);
    // Coming from +X along -X, passing 0.3 units on the hero's -Z side.
    arrows->SpawnArrow(*archer, ry::Vector3(6.0f, 1.5f, -0.3f), ry::Vector3(-1.0f, 0.0f, 0.0f), 15.0f, 10.0f);
    // One going away from the hero and one far to the side: no threat.
    arrows->SpawnArrow(*archer, ry::Vector3(-2.0f, 1.5f, 0.0f), ry::Vector3(-1.0f, 0.0f, 0.0f), 15.0f, 10.0f);
    arrows->SpawnArrow(*archer, ry::Vector3(6.0f, 1.5f, 5.0f), ry::Vector3(-1.0f, 0.0f, 0.0f), 15.0f, 10.0f);
    fighter.Scan(s.rt);
    const ry::Vector3 h = RollHeading(10);
    // Out of the lane to the side the hero already stands on: +Z.
    EXPECT_GT(h.z, 0.9f);
    EXPECT_LT(std::fabs(h.x), 0.3f);
}

TEST_F(BotFighterTest, RollsBackFromAStrikeBeginningUnlessTheHeroIsStriking) {
    Agent* swordsman = Enemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f, 0.0f, 1.8f));
    fighter.Watch(*hero, enemies);
    swordsman->SetStatus(game::E_CurrentStatus::E_Attack);
    // Striking itself, the hero trades blows.
    EXPECT_FALSE(fighter.Decide(*hero, true, enemies).active);
    fighter.Rearm();
    swordsman->SetStatus(game::E_CurrentStatus::E_Idle);
    fighter.Watch(*hero, enemies);
    swordsman->SetStatus(game::E_CurrentStatus::E_Attack);
    const ry::Vector3 h = RollHeading(10);
    EXPECT_LT(h.z, -0.5f);  // back, away from the blade
}

TEST_F(BotFighterTest, KeepsPathsAndRollsOutOfHazards) {
    ry::GameObject* spikes = s.rt.CreateGameObject("Spikes");
    spikes->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 2.5f));
    auto* box = spikes->AddComponent<ry::BoxCollider>();
    box->SetSize(ry::Vector3(2.0f, 1.0f, 2.0f));
    box->SetIsTrigger(true);
    spikes->AddComponent<game::DamageObject>();
    s.Frames(1);
    fighter.Scan(s.rt);
    const ry::Vector3 ahead(0.0f, 0.0f, 1.0f);
    // Straight on would step into the spikes: the path bends.
    const ry::Vector3 path = fighter.AvoidHazards(ry::Vector3(0.0f), ahead);
    EXPECT_LT(path.z, 0.9f);
    // Clear of them, the path stays as it was.
    const ry::Vector3 clear = fighter.AvoidHazards(ry::Vector3(0.0f), ry::Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(clear.z, -1.0f);

    // A strike from behind would send the roll forward into the spikes: it goes aside.
    Agent* swordsman = Enemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f, 0.0f, -1.8f), 0.0f);
    fighter.Watch(*hero, enemies);
    swordsman->SetStatus(game::E_CurrentStatus::E_Attack);
    const ry::Vector3 h = RollHeading(10);
    ASSERT_GT(ry::Math::Magnitude(h), 0.5f);
    for (float along : {2.0f, 4.0f}) {
        const ry::Vector3 p = h * along;
        EXPECT_FALSE(std::fabs(p.x) < 1.6f && std::fabs(p.z - 2.5f) < 1.6f) << along << ": " << p.x << " " << p.z;
    }
}

TEST_F(BotFighterTest, KeepsTheLowestHealthAndCountsStrikesBegunPerKind) {
    Agent* swordsman = Enemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f, 0.0f, 5.0f));
    Agent* peasant = Enemy("EnemyPeasant", "ComponentEnemyPeasant", ry::Vector3(3.0f, 0.0f, 5.0f));
    hero->BlackBoard.Health = 70.0f;
    fighter.Watch(*hero, enemies);
    for (int i = 0; i < 3; ++i) {
        swordsman->SetStatus(game::E_CurrentStatus::E_Attack);
        fighter.Watch(*hero, enemies);
        fighter.Watch(*hero, enemies);  // still the same strike
        swordsman->SetStatus(game::E_CurrentStatus::E_Idle);
        fighter.Watch(*hero, enemies);
    }
    peasant->SetStatus(game::E_CurrentStatus::E_Attack);
    hero->BlackBoard.Health = 90.0f;
    fighter.Watch(*hero, enemies);
    EXPECT_FLOAT_EQ(fighter.LowestHealth(), 70.0f);
    const auto strikes = fighter.EnemyStrikes();
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_EQ(strikes[0], (std::pair<std::string, int>("SwordsMan", 3)));
    EXPECT_EQ(strikes[1], (std::pair<std::string, int>("Peasant", 1)));
}

}  // namespace
