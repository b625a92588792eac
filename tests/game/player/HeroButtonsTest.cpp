// The hero's button table: every button the hero has is pressed by the keyboard key of its name,
// and the table handed to the input layer makes the gamepad and the on-screen buttons press the
// very same keys, so the hero's controls see one press whatever the device.
#include "game/player/HeroButtons.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/ButtonMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/player/PlayerControl.h"

namespace {

using game::PlayerControl;
using Name = PlayerControl::E_ButtonName;

TEST(HeroButtons, TheControlsReadTheKeysOfTheTable) {
    PlayerControl control;
    control.Start();
    const struct {
        Name name;
        int key;
    } table[] = {{Name::Up, 'w'},      {Name::Down, 's'},    {Name::Left, 'a'},           {Name::Right, 'd'},
                 {Name::AttackX, 'j'}, {Name::AttackO, 'k'}, {Name::Roll, ry::Key::Space}};
    for (const auto& row : table)
        EXPECT_EQ(control.buttons[static_cast<size_t>(row.name)].key, row.key) << static_cast<int>(row.name);
}

TEST(HeroButtons, PadAndScreenButtonsPressTheHerosKeys) {
    const ry::ButtonMap map = game::HeroButtons::Map();
    EXPECT_EQ(map.PadKey(ry::PadButton::A), game::HeroButtons::AttackX);
    EXPECT_EQ(map.PadKey(ry::PadButton::B), game::HeroButtons::AttackO);
    EXPECT_EQ(map.PadKey(ry::PadButton::X), game::HeroButtons::Roll);
    EXPECT_EQ(map.PadKey(ry::PadButton::RightShoulder), game::HeroButtons::Roll);
    EXPECT_EQ(map.PadKey(ry::PadButton::Start), game::HeroButtons::Pause);
    EXPECT_EQ(map.PadKey(ry::PadButton::DPadUp), game::HeroButtons::Up);
    EXPECT_EQ(map.PadKey(ry::PadButton::Y), ry::ButtonMap::kNone);
    EXPECT_EQ(map.TouchKey(ry::TouchButton::X), game::HeroButtons::AttackX);
    EXPECT_EQ(map.TouchKey(ry::TouchButton::O), game::HeroButtons::AttackO);
    EXPECT_EQ(map.TouchKey(ry::TouchButton::Roll), game::HeroButtons::Roll);
}

TEST(HeroButtons, AnOnScreenOTapIsTheHerosAttackO) {
    // The game's start-up installed the table (the test program starts like the game).
    ry::Runtime rt;
    ry::InputSystem& input = rt.GetSubsystem<ry::InputSystem>();
    PlayerControl control;
    control.Start();
    const ry::Vector2 at = input.Controls().ButtonPixels(ry::TouchButton::O).centre;
    input.InjectPointer({3, ry::PointerPhase::Began, at.x, at.y});
    rt.Step(1.0f / 60.0f);
    control.Update();
    EXPECT_TRUE(control.IsDown(Name::AttackO));
    EXPECT_FALSE(control.IsDown(Name::AttackX));
}

}  // namespace
