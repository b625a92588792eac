// Walking over the sandbox's step: the hero climbs its near side and comes down its far side in
// each straight direction (the fault: walking straight off an edge left it hanging beside the rim
// for as long as the key was held).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/player/HeroButtons.h"
#include "game/player/Player.h"

namespace {

struct Crossing {
    const char* name;
    int key;
    ry::Vector3 start;    // on the ground, 5 units before the step's middle (10, -10)
    ry::Vector3 heading;  // the way the key walks
};

class SandboxStep : public testing::TestWithParam<Crossing> {};

TEST_P(SandboxStep, TheHeroWalksOverItAndDownTheFarSide) {
    const Crossing& c = GetParam();
    ry::Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    rt.StepFrames(2);
    game::Player* player = game::Player::Instance();
    ASSERT_NE(player, nullptr);
    ry::Transform& hero = player->GetTransform();
    hero.SetPosition(c.start);
    rt.StepFrames(5);
    ry::Input::SetVirtualKey(c.key, true);
    rt.StepFrames(210);  // about 3.5 s at a walk: over the 4-unit step and 3 more
    ry::Input::SetVirtualKey(c.key, false);
    rt.StepFrames(1);
    const ry::Vector3 feet = hero.Position();
    const ry::Vector3 middle(10.0f, 0.0f, -10.0f);
    EXPECT_GT(ry::Math::Dot(feet - middle, c.heading), 3.0f) << c.name;  // 1 past the far rim
    EXPECT_LT(feet.y, 0.05f) << c.name;                                  // down on the ground
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SandboxStep,
    testing::Values(Crossing{"South", game::HeroButtons::Down, {10.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -1.0f}},
                    Crossing{"North", game::HeroButtons::Up, {10.0f, 0.0f, -14.5f}, {0.0f, 0.0f, 1.0f}},
                    Crossing{"East", game::HeroButtons::Right, {6.0f, 0.0f, -10.0f}, {1.0f, 0.0f, 0.0f}},
                    Crossing{"West", game::HeroButtons::Left, {14.5f, 0.0f, -10.0f}, {-1.0f, 0.0f, 0.0f}}),
    [](const testing::TestParamInfo<Crossing>& info) { return std::string(info.param.name); });

}  // namespace
