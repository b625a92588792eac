// Test entry: the engine's components are registered once and console logging is quiet, so a
// test's own output stays readable (LogCapture still sees every line).
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include "engine/input/ButtonMap.h"

#ifdef RYVANE_TEST_WITH_GAME
#include "game/Game.h"
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
#ifdef RYVANE_TEST_WITH_GAME
    game::Game::Register();  // the game's components and the hero's button table
#else
    // The engine carries button presses but gives them no meaning; its tests bind the buttons the
    // way a game would (X and A -> 'j', O and B -> 'k', roll, X and right shoulder -> space, Start ->
    // Escape, the d-pad -> W S A D).
    ry::ButtonMap buttons;
    buttons.BindPad(ry::PadButton::A, 'j');
    buttons.BindPad(ry::PadButton::B, 'k');
    buttons.BindPad(ry::PadButton::X, ry::Key::Space);
    buttons.BindPad(ry::PadButton::RightShoulder, ry::Key::Space);
    buttons.BindPad(ry::PadButton::Start, ry::Key::Escape);
    buttons.BindPad(ry::PadButton::DPadUp, 'w');
    buttons.BindPad(ry::PadButton::DPadDown, 's');
    buttons.BindPad(ry::PadButton::DPadLeft, 'a');
    buttons.BindPad(ry::PadButton::DPadRight, 'd');
    buttons.BindTouch(ry::TouchButton::X, 'j');
    buttons.BindTouch(ry::TouchButton::O, 'k');
    buttons.BindTouch(ry::TouchButton::Roll, ry::Key::Space);
    ry::ButtonMap::Install(buttons);
#endif
    ry::Random::Seed(1);
    return RUN_ALL_TESTS();
}
