// PlayerControl: the hero's seven logical buttons and the key codes the touch-input layer reports
// for them (keyboard keys, on-screen buttons and the gamepad all arrive as these keys). Player
// polls it every frame; only the Down status is acted on.
#pragma once

#include <array>
#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

class PlayerControl {
public:
    enum class E_ButtonStatus : int32_t {
        UpFirst = 0,  // released this frame
        Up = 1,
        DownFirst = 2,  // pressed this frame
        Down = 3,
    };
    enum class E_ButtonName : int32_t {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
        AttackX = 4,
        AttackO = 5,
        Roll = 6,
        MAX = 7,
    };

    class MyButton {
    public:
        E_ButtonStatus status = E_ButtonStatus::Up;
        E_ButtonName name = E_ButtonName::Up;
        int key = 0;  // key code of the touch-input layer
        bool isEnable = true;
    };

    static constexpr int kButtonCount = static_cast<int>(E_ButtonName::MAX);

    bool enableInput = true;  // while false the buttons are not polled
    std::array<MyButton, kButtonCount> buttons{};

    // Builds the button table: W S A D J K space, every button Up.
    void Start();
    // Polls the touch-input layer (nothing while input is off).
    void Update();
    // Input on, every button Up.
    void Reset();

    bool IsDown(E_ButtonName name) const { return buttons[static_cast<int>(name)].status == E_ButtonStatus::Down; }
    bool AnyDown() const;
};

}  // namespace game

RY_ENUM_NAMES(game::PlayerControl::E_ButtonStatus, {game::PlayerControl::E_ButtonStatus::UpFirst, "UpFirst"},
              {game::PlayerControl::E_ButtonStatus::Up, "Up"},
              {game::PlayerControl::E_ButtonStatus::DownFirst, "DownFirst"},
              {game::PlayerControl::E_ButtonStatus::Down, "Down"});
RY_ENUM_NAMES(game::PlayerControl::E_ButtonName, {game::PlayerControl::E_ButtonName::Up, "Up"},
              {game::PlayerControl::E_ButtonName::Down, "Down"}, {game::PlayerControl::E_ButtonName::Left, "Left"},
              {game::PlayerControl::E_ButtonName::Right, "Right"},
              {game::PlayerControl::E_ButtonName::AttackX, "AttackX"},
              {game::PlayerControl::E_ButtonName::AttackO, "AttackO"},
              {game::PlayerControl::E_ButtonName::Roll, "Roll"}, {game::PlayerControl::E_ButtonName::MAX, "MAX"});
