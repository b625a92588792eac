// Arrows and hazards: an arrow's flight (0.25 units in 1/60 s at speed 15), its hit on the hero
// (health, hit counter, an injury, gone 0.2 s later), an arrow that grazes a wall and still hits
// the hero within 2 s, an arrow that touches nothing going at the end of its lifetime, arrows that
// have gone flying again from the manager's quiver, and the hazards hurting on every entry (25 and
// 10) but not while the hero stands inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/anim/AnimFSMPlayer.h"
#include "game/enemies/Arrow.h"
#include "game/enemies/DamageObject.h"
#include "game/enemies/JehlyHit.h"
#include "tests/game/enemies/EnemyTestScene.h"

using namespace enemy_test;
using game::Agent;

namespace {

constexpr int kHeroInjury = static_cast<int>(game::AnimFSMPlayer::E_MyAnimState::E_INJURY);

// An arrow is in play while its object is there and switched on; one that has gone is back in
// the manager's quiver, switched off.
bool Flying(const ry::Ref<ry::GameObject>& arrow) {
    return arrow && arrow->ActiveInHierarchy();
}

class ArrowTest : public testing::Test {
protected:
    void SetUp() override {
        hero = s.MakeHero(ry::Vector3(0.0f, 0.0f, 10.0f));
        arrows = s.MakeArrowManager();
        // The bowman only owns the arrows here: far to the side and never alerted.
        archer = s.MakeEnemy("EnemyBowman", "ComponentEnemyArcher", ry::Vector3(-30.0f, 0.0f, 0.0f), 0.0f,
                             R"("EyeRange": 1)");
    }
    // An arrow launched from `from` along +Z.
    ry::GameObject* Shoot(const ry::Vector3& from, float speed = 15.0f, float damage = 10.0f) {
        return arrows->SpawnArrow(*archer, from, ry::Vector3(0.0f, 0.0f, 1.0f), speed, damage);
    }

    EnemyScene s;
    Agent* hero = nullptr;
    Agent* archer = nullptr;
    game::ArrowManager* arrows = nullptr;
};

TEST_F(ArrowTest, AtSpeedFifteenAnArrowCoversAQuarterUnitInOneSixtiethOfASecond) {
    ry::GameObject* arrow = Shoot(ry::Vector3(5.0f, 1.5f, 0.0f));
    ASSERT_NE(arrow, nullptr);
    s.Frames(1);  // the copy wakes and starts flying
    const ry::Vector3 before = arrow->GetTransform().Position();
    s.Frames(1);
    const ry::Vector3 moved = arrow->GetTransform().Position() - before;
    EXPECT_NEAR(moved.z, 0.25f, 1e-4f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_EQ(arrows->ArrowsLaunched(), 1);
    // It flies on level time: at half speed, an eighth of a unit a frame.
    ry::Time::SetTimeScale(0.5f);
    const ry::Vector3 slowBefore = arrow->GetTransform().Position();
    s.Frames(1);
    const float slowMoved = arrow->GetTransform().Position().z - slowBefore.z;
    ry::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(slowMoved, 0.125f, 1e-4f);
}

TEST_F(ArrowTest, AHitOnTheHeroTakesItsDamageResetsTheCounterAndTheArrowGoesAFifthOfASecondLater) {
    s.player->comboHitNum = 5;
    ry::Ref<ry::GameObject> arrow(Shoot(ry::Vector3(0.0f, 1.5f, 3.0f)));
    ASSERT_TRUE(arrow);
    float hitAt = -1.0f;
    for (int i = 0; i < 120 && hitAt < 0.0f; ++i) {
        s.Frames(1);
        if (hero->BlackBoard.Health < 100.0f)
            hitAt = StateScene::Now();
    }
    ASSERT_GT(hitAt, 0.0f);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, 90.0f);
    EXPECT_EQ(s.player->comboHitNum, 0);
    EXPECT_EQ(StateScene::Current(*hero), kHeroInjury);
    EXPECT_EQ(arrows->ArrowHits(), 1);
    s.RunUntil(hitAt + 0.2f - 2.0f * kFrame);
    EXPECT_TRUE(Flying(arrow));
    s.RunUntil(hitAt + 0.2f + 2.0f * kFrame);
    EXPECT_FALSE(Flying(arrow));
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, 90.0f);  // one hit only
}

TEST_F(ArrowTest, AnArrowThatGrazesAWallStillHitsTheHeroWithinTwoSeconds) {
    // A post beside the flight line, touching the arrow's box as it passes.
    ry::GameObject* post = s.rt.CreateGameObject("Post");
    post->GetTransform().SetPosition(ry::Vector3(0.1f, 1.5f, 2.0f));
    post->AddComponent<ry::BoxCollider>()->SetSize(ry::Vector3(0.1f, 2.0f, 0.2f));
    ry::Ref<ry::GameObject> arrow(Shoot(ry::Vector3(0.0f, 1.5f, 0.0f)));
    float hitAt = -1.0f;
    for (int i = 0; i < 120 && hitAt < 0.0f && Flying(arrow); ++i) {
        s.Frames(1);
        if (hero->BlackBoard.Health < 100.0f)
            hitAt = StateScene::Now();
    }
    ASSERT_GT(hitAt, 0.0f) << "the arrow went before it reached the hero";
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, 90.0f);
    s.RunUntil(hitAt + 0.2f + 2.0f * kFrame);
    EXPECT_FALSE(Flying(arrow));
}

TEST_F(ArrowTest, AnArrowThatTouchesNothingGoesAtTheEndOfItsLifetime) {
    ry::Ref<ry::GameObject> arrow(Shoot(ry::Vector3(40.0f, 1.5f, 0.0f)));
    const float launched = StateScene::Now();
    s.RunUntil(launched + game::Arrow::kLifetime - 2.0f * kFrame);
    EXPECT_TRUE(Flying(arrow));
    s.RunUntil(launched + game::Arrow::kLifetime + 2.0f * kFrame);
    EXPECT_FALSE(Flying(arrow));
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, 100.0f);
}

TEST_F(ArrowTest, ArrowsThatHaveGoneFlyAgainAndABurstBeyondTheQuiverIsBuiltAndSaidOnce) {
    const int quiver = game::ArrowManager::kQuiverSize;
    EXPECT_EQ(arrows->QuiverCount(), quiver) << "the quiver is built with the manager";
    EXPECT_EQ(arrows->ArrowsMade(), quiver);

    // One arrow into the distance: once it has gone it waits in the quiver and is the next one loosed.
    ry::Ref<ry::GameObject> first(Shoot(ry::Vector3(40.0f, 1.5f, 0.0f)));
    ASSERT_TRUE(Flying(first));
    EXPECT_EQ(arrows->QuiverCount(), quiver - 1);
    s.RunUntil(StateScene::Now() + game::Arrow::kLifetime + 2.0f * kFrame);
    ASSERT_TRUE(first);
    EXPECT_FALSE(Flying(first));
    EXPECT_EQ(arrows->QuiverCount(), quiver);
    ry::GameObject* again = Shoot(ry::Vector3(40.0f, 1.5f, 0.0f), 5.0f, 3.0f);
    EXPECT_EQ(again, first.Get());
    ASSERT_TRUE(Flying(first));
    const game::Arrow* arrow = again->GetComponent<game::Arrow>();
    EXPECT_FLOAT_EQ(arrow->Speed, 5.0f);
    EXPECT_FLOAT_EQ(arrow->Damage, 3.0f);
    EXPECT_NEAR(again->GetTransform().Position().x, 40.0f, 1e-4f);
    EXPECT_NEAR(again->GetTransform().Position().z, 0.0f, 1e-4f);
    // It flies its whole lifetime again, from the new launch.
    s.RunUntil(StateScene::Now() + game::Arrow::kLifetime - 2.0f * kFrame);
    EXPECT_TRUE(Flying(first));

    // More arrows in the air than the quiver holds: the rest are built then, and the log says so once.
    ry::LogCapture log;
    ASSERT_EQ(arrows->QuiverCount(), quiver - 1) << "the first arrow is still in the air";
    std::vector<ry::Ref<ry::GameObject>> burst;
    for (int i = 0; i < quiver + 3; ++i)
        burst.emplace_back(Shoot(ry::Vector3(40.0f + 2.0f * static_cast<float>(i), 1.5f, 0.0f)));
    for (const ry::Ref<ry::GameObject>& a : burst)
        EXPECT_TRUE(Flying(a));
    EXPECT_EQ(arrows->ArrowsMade(), quiver + 4);
    EXPECT_EQ(log.Count("arrows in the air at once"), 1);
    EXPECT_EQ(arrows->ArrowsLaunched(), 2 + quiver + 3);
}

TEST_F(ArrowTest, TheBowStateLoosesAnArrowThatFliesToTheHero) {
    // A bowman 6 units from the hero, facing it, alerted at once.
    Agent* bowman =
        s.MakeEnemy("EnemyBowman", "ComponentEnemyArcher", ry::Vector3(0.0f, 0.0f, 4.0f), 0.0f, R"("alertTime": 0)");
    ASSERT_NE(bowman, nullptr);
    for (int i = 0; i < 600 && arrows->ArrowHits() == 0; ++i)
        s.Frames(1);
    EXPECT_GE(arrows->ArrowsLaunched(), 1);
    EXPECT_EQ(arrows->ArrowHits(), 1);
    EXPECT_LT(hero->BlackBoard.Health, 100.0f);
}

struct HazardCase {
    const char* type;
    float damage;
};

class HazardTest : public testing::TestWithParam<HazardCase> {};

TEST_P(HazardTest, HurtsOnEveryEntryAndNotWhileStandingInside) {
    EnemyScene s;
    Agent* hero = s.MakeHero(ry::Vector3(0.0f, 0.0f, -8.0f), 0.0f);
    ry::GameObject* hazard = s.rt.CreateGameObject("Hazard");
    hazard->GetTransform().SetPosition(ry::Vector3(0.0f));
    auto* box = hazard->AddComponent<ry::BoxCollider>();
    box->SetSize(ry::Vector3(10.0f, 1.0f, 10.0f));
    box->SetIsTrigger(true);
    if (std::string(GetParam().type) == "DamageObject")
        hazard->AddComponent<game::DamageObject>();
    else
        hazard->AddComponent<game::JehlyHit>();
    s.player->comboHitNum = 3;
    ry::CharacterController& body = *hero->Controller;
    // Walks the hero towards `z` at 3 units per second; stops at the first loss of health.
    auto walkTo = [&](float z) {
        const float health = hero->BlackBoard.Health;
        for (int i = 0; i < 600 && std::fabs(hero->Position().z - z) > 0.02f; ++i) {
            const float dz = z - hero->Position().z;
            body.Move(ry::Vector3(0.0f, 0.0f, std::copysign(std::min(std::fabs(dz), 0.05f), dz)));
            s.Frames(1);
            if (hero->BlackBoard.Health < health)
                return;
        }
    };
    const float full = hero->BlackBoard.Health;
    walkTo(0.0f);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, full - GetParam().damage);
    EXPECT_EQ(s.player->comboHitNum, 0);
    // Pushed away from the middle, back out.
    s.Frames(60);
    EXPECT_LT(hero->Position().z, -5.0f);
    walkTo(0.0f);  // in again
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, full - 2.0f * GetParam().damage);

    // Put down in the middle (no push from there): one more loss, then none while it stands.
    s.Frames(60);
    hero->GetTransform().SetPosition(ry::Vector3(0.0f));
    s.Frames(120);
    EXPECT_FLOAT_EQ(hero->BlackBoard.Health, full - 3.0f * GetParam().damage);
    EXPECT_LT(std::fabs(hero->Position().z), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardTest,
                         testing::Values(HazardCase{"DamageObject", 25.0f}, HazardCase{"JehlyHit", 10.0f}),
                         [](const testing::TestParamInfo<HazardCase>& info) { return std::string(info.param.type); });

}  // namespace
