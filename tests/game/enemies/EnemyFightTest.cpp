// Fights on the real templates against a hero that does nothing: one enemy of each fighting kind
// that notices it lands hits, and three swordsmen around it take all of its health.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyTestScene.h"

using namespace enemy_test;
using game::Agent;

namespace {

TEST(EnemyFight, AnEnemyThatReachesAHeroStandingStillLandsHits) {
    struct Case {
        const char* templ;
        const char* brain;
        float distance;
    };
    const Case cases[] = {{"EnemySwordsman", "ComponentEnemySowrdman", 5.0f},
                          {"EnemyPeasant", "ComponentEnemyPeasant", 5.0f},
                          {"EnemyDoubleSwordsman", "ComponentEnemyDoubleSowrdman", 5.0f},
                          {"EnemyBowman", "ComponentEnemyArcher", 8.0f},
                          {"EnemyMiniBoss", "ComponentEnemySowrdman", 6.0f},
                          {"EnemySwordsmanEasy", "ComponentEnemySowrdman", 4.5f},
                          {"EnemyBossOrochi", "ComponentEnemyDoubleSowrdman", 6.0f},
                          {"EnemyPeasantEasy", "ComponentEnemyPeasant", 4.5f}};
    for (const Case& c : cases) {
        EnemyScene s;
        Agent* hero = s.MakeHero(ry::Vector3(0.0f, 0.0f, c.distance));
        s.MakeArrowManager();
        Agent* e = s.MakeEnemy(c.templ, c.brain, ry::Vector3(0.0f));
        ASSERT_NE(e, nullptr) << c.templ;
        // Twenty seconds, the hero's health kept up so that only the hits are counted.
        int hits = 0;
        for (int frame = 0; frame < 1200; ++frame) {
            const float before = hero->BlackBoard.Health;
            s.Frames(1);
            if (hero->BlackBoard.Health < before)
                ++hits;
            hero->BlackBoard.Health = 100.0f;
        }
        EXPECT_GE(hits, 2) << c.templ;
    }
}

TEST(EnemyFight, AHeroStandingStillAmongThreeSwordsmenDies) {
    EnemyScene s;
    Agent* hero = s.MakeHero(ry::Vector3(0.0f));
    for (int i = 0; i < 3; ++i) {
        const float yaw = 120.0f * static_cast<float>(i);
        const ry::Vector3 at = ry::Math::Euler(0.0f, yaw, 0.0f) * ry::Vector3(0.0f, 0.0f, 4.0f);
        ASSERT_NE(s.MakeEnemy("EnemySwordsman", "ComponentEnemySowrdman", at, yaw + 180.0f), nullptr);
    }
    int frames = 0;
    while (hero->BlackBoard.Health > 0.0f && frames < 60 * 60) {
        s.Frames(1);
        ++frames;
    }
    EXPECT_LE(hero->BlackBoard.Health, 0.0f);
    // Well inside a minute: about 100 health at some 6-7 a second per swordsman.
    EXPECT_LT(frames, 60 * 15);
}

}  // namespace
