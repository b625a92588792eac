// The enemy brains on their real templates: the sight thresholds (alerted inside EyeRange with no
// angle test, the chase only inside the view cone), the alert period and its reset, the strike at
// WeaponRange + 0.2, the swordsman's rest after a strike against the others' none, the bowman
// shooting while hurt, the removal about 4 s after death whatever the status (once), and the
// two-sword fighter's strike odds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/agent/E_CurrentStatus.h"
#include "game/enemies/ComponentEnemyDoubleSowrdman.h"
#include "tests/game/enemies/EnemyTestScene.h"

using namespace enemy_test;
using game::Agent;
using game::E_CurrentStatus;

namespace {

struct KindCase {
    const char* templ;
    const char* brain;
    E_CurrentStatus afterStrike;  // status on the frame the strike ends
    float rest;                   // seconds resting after that, before watching again
};

constexpr KindCase kKinds[] = {
    {"EnemySwordsman", "ComponentEnemySowrdman", E_CurrentStatus::E_Injury, 0.3f},
    {"EnemyPeasant", "ComponentEnemyPeasant", E_CurrentStatus::E_Idle, 0.0f},
    {"EnemyDoubleSwordsman", "ComponentEnemyDoubleSowrdman", E_CurrentStatus::E_Idle, 0.0f},
    {"EnemyBowman", "ComponentEnemyArcher", E_CurrentStatus::E_Idle, 0.0f},
};

// A point `distance` from the origin at `degrees` off +Z (towards +X).
ry::Vector3 At(float distance, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return ry::Vector3(std::sin(r) * distance, 0.0f, std::cos(r) * distance);
}

TEST(EnemyBrainSight, AlertedWithinEyeRangeWhateverTheAngle) {
    struct Case {
        float distance;
        float degrees;
        bool alerted;
    };
    // Swordsman's construction values: EyeRange 6.
    const Case cases[] = {
        {5.99f, 0.0f, true}, {6.0f, 0.0f, false}, {5.99f, 180.0f, true}, {3.0f, 90.0f, true}, {6.5f, 0.0f, false}};
    for (const Case& c : cases) {
        EnemyScene s;
        s.MakeHero(At(c.distance, c.degrees));
        // A long alert period: the brain stays watching and only counts.
        Agent* e = s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f), 0.0f,
                               R"("alertTime": 100, "EyeRange": 6, "FieldOfView": 120)");
        ASSERT_NE(e, nullptr);
        s.Frames(3);
        const float counted = EnemyScene::Brain(*e).AlertStartTime();
        if (c.alerted)
            EXPECT_GT(counted, 2.5f * kFrame) << c.distance << " units at " << c.degrees;
        else
            EXPECT_EQ(counted, 0.0f) << c.distance << " units at " << c.degrees;
        EXPECT_EQ(e->Status(), E_CurrentStatus::E_Idle);
    }
}

TEST(EnemyBrainSight, TheChaseNeedsTheHeroInsideTheSixtyDegreeHalfCone) {
    struct Case {
        float degrees;
        bool chases;
    };
    const Case cases[] = {{0.0f, true}, {59.0f, true}, {61.0f, false}, {120.0f, false}};
    for (const Case& c : cases) {
        EnemyScene s;
        s.MakeHero(At(4.0f, c.degrees));
        // alertTime 0: the first alerted frame starts the chase, which goes on only in view.
        Agent* e = s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f), 0.0f,
                               R"("alertTime": 0, "EyeRange": 6, "FieldOfView": 120)");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Status(), c.chases ? E_CurrentStatus::E_Move : E_CurrentStatus::E_Idle) << c.degrees;
    }
}

TEST(EnemyBrainSight, AChaseStopsOnceTheHeroIsAtEyeRange) {
    struct Case {
        float distance;
        bool chases;
    };
    const Case cases[] = {{5.99f, true}, {6.0f, false}};
    for (const Case& c : cases) {
        EnemyScene s;
        Agent* hero = s.MakeHero(At(c.distance, 0.0f));
        Agent* e = s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f), 0.0f,
                               R"("alertTime": 100, "EyeRange": 6, "FieldOfView": 120)");
        ASSERT_NE(e, nullptr);
        // Level with the enemy as it stands on the ground, so the distance is exactly this.
        hero->GetTransform().SetPosition(e->Position() + ry::Vector3(0.0f, 0.0f, c.distance));
        e->SetStatus(E_CurrentStatus::E_Move);  // already chasing
        s.Frames(1);
        ASSERT_EQ(ry::Math::SqrMagnitude(hero->Position() - e->Position()), c.distance * c.distance);
        EXPECT_EQ(e->Status(), c.chases ? E_CurrentStatus::E_Move : E_CurrentStatus::E_Idle) << c.distance;
    }
}

TEST(EnemyBrainAlert, AlertTimeZeroChasesOnTheFirstAlertedFrame) {
    EnemyScene s;
    s.MakeHero(ry::Vector3(0.0f, 0.0f, 5.0f));
    Agent* e = s.MakeEnemy("EnemyPeasant", "ComponentEnemyPeasant", ry::Vector3(0.0f), 0.0f, R"("alertTime": 0)");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Status(), E_CurrentStatus::E_Move);
}

TEST(EnemyBrainAlert, AlertTimeOneNeedsMoreThanASecondInRangeAndLeavingResetsTheCount) {
    EnemyScene s;
    Agent* hero = s.MakeHero(ry::Vector3(0.0f, 0.0f, 5.0f));
    Agent* e = s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f), 0.0f, R"("alertTime": 1)");
    ASSERT_NE(e, nullptr);
    game::EnemyBrain& brain = EnemyScene::Brain(*e);

    // Half a second in range, then out of it: the count starts again from nothing.
    s.Frames(29);
    EXPECT_NEAR(brain.AlertStartTime(), 0.5f, 1e-3f);
    hero->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 7.0f));
    s.Frames(1);
    EXPECT_EQ(brain.AlertStartTime(), 0.0f);
    EXPECT_EQ(e->Status(), E_CurrentStatus::E_Idle);

    hero->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 5.0f));
    int frames = 0;
    while (e->Status() == E_CurrentStatus::E_Idle && frames < 200) {
        s.Frames(1);
        ++frames;
    }
    // More than 1 s of alerted frames: the 61st (sixty sixtieths may sum to a hair over 1).
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(e->Status(), E_CurrentStatus::E_Move);
    EXPECT_EQ(brain.AlertStartTime(), 0.0f);
}

TEST(EnemyBrainStrike, StrikesInViewWithinWeaponRangePlusTwoTenths) {
    struct Case {
        float distance;
        bool strikes;
    };
    const Case cases[] = {{2.19f, true}, {2.21f, false}};
    for (const Case& c : cases) {
        EnemyScene s;
        s.MakeHero(ry::Vector3(0.0f, 0.0f, c.distance));
        // The swordsman with WeaponRange 2 and no alert period: alerted, chasing and, in reach,
        // striking in its first frame.
        Agent* e = nullptr;
        {
            std::vector<ry::ContentError> errors;
            ry::GameObject* o = ry::ContentLoader::InstantiateText(
                R"({"prefab": "Prefabs/Enemy/EnemySwordsman", "components": [
                    {"type": "Agent", "BlackBoard": {"WeaponRange": 2}},
                    {"type": "ComponentEnemySowrdman", "alertTime": 0}]})",
                "Swordsman.json", errors);
            ASSERT_TRUE(errors.empty()) << errors.front().Text();
            s.rt.Step(kFrame);
            e = o->GetComponent<Agent>();
        }
        EXPECT_EQ(e->Status(), c.strikes ? E_CurrentStatus::E_Attack : E_CurrentStatus::E_Move) << c.distance;
        EXPECT_EQ(EnemyScene::Brain(*e).StrikesIssued(), c.strikes ? 1 : 0) << c.distance;
    }
}

TEST(EnemyBrainRest, OnlyTheSwordsmanRestsAfterAStrike) {
    for (const KindCase& k : kKinds) {
        EnemyScene s;
        // Well inside reach, straight ahead; the hero's own brain is off, so it only takes hits.
        Agent* hero = s.MakeHero(ry::Vector3(0.0f, 0.0f, 1.2f));
        Agent* e = s.MakeEnemy(k.templ, k.brain, ry::Vector3(0.0f), 0.0f, R"("alertTime": 0.5)");
        ASSERT_NE(e, nullptr) << k.templ;
        // Wait for a strike, then for its end.
        int frames = 0;
        while (e->Status() != E_CurrentStatus::E_Attack && frames++ < 300)
            s.Frames(1);
        ASSERT_EQ(e->Status(), E_CurrentStatus::E_Attack) << k.templ;
        frames = 0;
        while (e->Status() == E_CurrentStatus::E_Attack && frames++ < 600) {
            hero->BlackBoard.Health = 100.0f;  // keep the target standing
            s.Frames(1);
        }
        EXPECT_EQ(e->Status(), k.afterStrike) << k.templ;
        if (k.rest > 0.0f) {
            const float restFrom = StateScene::Now();
            while (e->Status() == E_CurrentStatus::E_Injury && frames++ < 600)
                s.Frames(1);
            // The frame the strike ended already counted one frame of rest.
            const float rested = StateScene::Now() - restFrom + kFrame;
            EXPECT_GT(rested, k.rest - 1e-4f) << k.templ;
            EXPECT_LE(rested, k.rest + 2.0f * kFrame) << k.templ;
            // A rest ends in watching, never straight in another strike.
            EXPECT_EQ(e->Status(), E_CurrentStatus::E_Idle) << k.templ;
        }
    }
}

TEST(EnemyBrainStrike, TheBowmanShootsWhileHurtButNotWhileWatchingOrShooting) {
    struct Case {
        E_CurrentStatus status;
        bool shoots;
    };
    const Case cases[] = {
        {E_CurrentStatus::E_Injury, true}, {E_CurrentStatus::E_Block, true}, {E_CurrentStatus::E_Attack, false}};
    for (const Case& c : cases) {
        EnemyScene s;
        s.MakeHero(ry::Vector3(0.0f, 0.0f, 5.0f));
        s.MakeArrowManager();
        // A long alert period: shots come only from the status the test sets.
        Agent* e = s.MakeEnemy("EnemyBowman", "ComponentEnemyArcher", ry::Vector3(0.0f), 0.0f,
                               R"("alertTime": 100, "injuryTime": 100)");
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(EnemyScene::Brain(*e).StrikesIssued(), 0);
        e->SetStatus(c.status);
        s.Frames(1);
        EXPECT_EQ(EnemyScene::Brain(*e).StrikesIssued(), c.shoots ? 1 : 0) << static_cast<int>(c.status);
        if (c.shoots) {
            EXPECT_EQ(e->Status(), E_CurrentStatus::E_Attack);
        }
    }
    // Watching (E_Idle) never shoots, even with the hero in reach.
    EnemyScene s;
    s.MakeHero(ry::Vector3(0.0f, 0.0f, 5.0f));
    Agent* e = s.MakeEnemy("EnemyBowman", "ComponentEnemyArcher", ry::Vector3(0.0f), 0.0f, R"("alertTime": 100)");
    s.Frames(30);
    EXPECT_EQ(EnemyScene::Brain(*e).StrikesIssued(), 0);
    EXPECT_EQ(e->Status(), E_CurrentStatus::E_Idle);
}

TEST(EnemyBrainRemoval, TheBodyGoesAboutFourSecondsAfterDeathWhateverTheStatusAndOnlyOnce) {
    const E_CurrentStatus statuses[] = {E_CurrentStatus::E_Idle, E_CurrentStatus::E_Move, E_CurrentStatus::E_Attack,
                                        E_CurrentStatus::E_Injury, E_CurrentStatus::E_Death};
    for (E_CurrentStatus status : statuses) {
        EnemyScene s;
        s.MakeHero(ry::Vector3(0.0f, 0.0f, 20.0f));
        Agent* e = s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", ry::Vector3(0.0f));
        ASSERT_NE(e, nullptr);
        ry::Ref<ry::GameObject> body(&e->GetGameObject());
        game::EnemyBrain& brain = EnemyScene::Brain(*e);
        e->SetStatus(status);
        e->BlackBoard.Health = 0.0f;
        const float died = StateScene::Now();
        s.Frames(1);
        EXPECT_TRUE(brain.IsDeath());
        EXPECT_EQ(brain.RunningRoutineCount(), 1);
        s.RunUntil(died + 3.9f);
        ASSERT_TRUE(body) << static_cast<int>(status);
        // The removal started once, however many dead frames passed.
        EXPECT_EQ(brain.RunningRoutineCount(), 1);
        s.RunUntil(died + 4.0f + 0.1f + 3.0f * kFrame);
        EXPECT_FALSE(body) << static_cast<int>(status);
    }
}

TEST(EnemyBrainStrike, TheTwoSwordFighterCutsXTwoInTenOThreeInTenAndWhirlsFiveInTen) {
    EnemyScene s;
    ry::Random::Seed(1234);
    s.MakeHero(ry::Vector3(0.0f, 0.0f, 1.2f));
    Agent* e = s.MakeEnemy("EnemyDoubleSwordsman", "ComponentEnemyDoubleSowrdman", ry::Vector3(0.0f), 0.0f,
                           R"("alertTime": 0)");
    ASSERT_NE(e, nullptr);
    auto* brain = e->GetComponent<game::ComponentEnemyDoubleSowrdman>();
    constexpr int kStrikes = 2000;
    for (int i = 0; i < 4 * kStrikes && brain->StrikesIssued() < kStrikes; ++i) {
        // Back to the chase each frame: every frame in reach draws a fresh strike.
        e->SetStatus(E_CurrentStatus::E_Move);
        e->GetTransform().SetPosition(ry::Vector3(0.0f));
        s.Frames(1);
    }
    ASSERT_EQ(brain->StrikesIssued(), kStrikes);
    EXPECT_EQ(brain->XStrikes() + brain->OStrikes() + brain->Whirls(), kStrikes);
    // Binomial spread over 2000 draws is at most about 1.1 %; 3.5 % is over three of it.
    EXPECT_NEAR(brain->XStrikes() / static_cast<double>(kStrikes), 0.2, 0.035);
    EXPECT_NEAR(brain->OStrikes() / static_cast<double>(kStrikes), 0.3, 0.035);
    EXPECT_NEAR(brain->Whirls() / static_cast<double>(kStrikes), 0.5, 0.035);
}

}  // namespace
