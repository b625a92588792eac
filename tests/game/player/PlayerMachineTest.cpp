// The hero with its real animation machine: holding X plays the first combo step by step, each
// strike issued as soon as the previous one has finished.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "game/anim/AnimStateFactory.h"
#include "game/player/Player.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;
using player_test::HeroScene;

namespace {

TEST(PlayerMachine, HoldingXPlaysTheFirstComboOneStrikeAfterAnother) {
    if (!AnimStateFactory::IsRegistered(E_AnimStateKind::AttackMelee))
        GTEST_SKIP() << "no melee attack state registered";
    HeroScene scene;
    ry::GameObject* hero = ry::Instantiate(ry::Resources::Load("Prefabs/Player/Hero"));
    ASSERT_NE(hero, nullptr);
    scene.player = hero->GetComponent<Player>();
    scene.agent = hero->GetComponent<Agent>();
    scene.Frame();

    // The order slot stays taken from one strike to the next (the machine frees it and the held
    // button takes it again in the same frame), so strikes are told apart by the hero's count.
    std::vector<std::string> played;
    int issued = 0;
    scene.Hold('j');
    for (int frame = 0; frame < 900 && played.size() < 6; ++frame) {
        scene.Frame();
        const auto& strikes = scene.player->StrikesIssued();
        const int now = std::accumulate(strikes.begin(), strikes.end(), 0);
        if (now > issued) {
            EXPECT_EQ(now, issued + 1) << "two strikes in one frame";
            played.push_back(scene.LastMove() ? scene.LastMove()->AnimName : "");
            issued = now;
        }
    }
    const std::vector<std::string> expected = {"attackX",    "attackXX",    "attackXXX",
                                               "attackXXXX", "attackXXXXX", "attackX"};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(scene.player->FullCombosIssued(), 1);
}

}  // namespace
