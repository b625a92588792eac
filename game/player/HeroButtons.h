// HeroButtons: the hero's button table, the one place that says which key means what. The
// keyboard reports keys directly; the gamepad and the on-screen buttons get the table through the
// input layer's ButtonMap (Install, at start-up), so all three press the same keys and the hero's
// controls (PlayerControl), the training controller and the bot read only these names.
//
//   keyboard   W S A D walk, J attack X, K attack O, space roll, Escape pause
//   gamepad    A attack X, B attack O, X or right shoulder roll, Start pause, d-pad walk
//   on screen  X, O and roll buttons; the stick walks (it presses W A S D of its heading)
#pragma once

#include "engine/input/ButtonMap.h"
#include "engine/input/Key.h"

namespace game::HeroButtons {

inline constexpr int Up = 'w';
inline constexpr int Down = 's';
inline constexpr int Left = 'a';
inline constexpr int Right = 'd';
inline constexpr int AttackX = 'j';
inline constexpr int AttackO = 'k';
inline constexpr int Roll = ry::Key::Space;
inline constexpr int Pause = ry::Key::Escape;

// The gamepad's and the on-screen buttons' share of the table.
inline ry::ButtonMap Map() {
    ry::ButtonMap map;
    map.BindPad(ry::PadButton::A, AttackX);
    map.BindPad(ry::PadButton::B, AttackO);
    map.BindPad(ry::PadButton::X, Roll);
    map.BindPad(ry::PadButton::RightShoulder, Roll);
    map.BindPad(ry::PadButton::Start, Pause);
    map.BindPad(ry::PadButton::DPadUp, Up);
    map.BindPad(ry::PadButton::DPadDown, Down);
    map.BindPad(ry::PadButton::DPadLeft, Left);
    map.BindPad(ry::PadButton::DPadRight, Right);
    map.BindTouch(ry::TouchButton::X, AttackX);
    map.BindTouch(ry::TouchButton::O, AttackO);
    map.BindTouch(ry::TouchButton::Roll, Roll);
    return map;
}

inline void Install() {
    ry::ButtonMap::Install(Map());
}

}  // namespace game::HeroButtons
