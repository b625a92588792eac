#include "game/player/PlayerControl.h"

#include "engine/input/Input.h"
#include "game/player/HeroButtons.h"

namespace game {

namespace {

// Key codes of the hero's buttons, in button order: W S A D J K space.
constexpr int kKeys[PlayerControl::kButtonCount] = {HeroButtons::Up,    HeroButtons::Down,    HeroButtons::Left,
                                                    HeroButtons::Right, HeroButtons::AttackX, HeroButtons::AttackO,
                                                    HeroButtons::Roll};

}  // namespace

void PlayerControl::Start() {
    for (int i = 0; i < kButtonCount; ++i) {
        MyButton& b = buttons[static_cast<size_t>(i)];
        b.status = E_ButtonStatus::Up;
        b.name = static_cast<E_ButtonName>(i);
        b.key = kKeys[i];
        b.isEnable = true;
    }
}

void PlayerControl::Update() {
    if (!enableInput)
        return;
    if (!ry::Input::AnyKey()) {
        for (MyButton& b : buttons)
            b.status = E_ButtonStatus::Up;
        return;
    }
    // A key pressed this frame already reads Down; an untouched key keeps its status.
    for (MyButton& b : buttons) {
        if (ry::Input::GetKeyDown(b.key))
            b.status = E_ButtonStatus::DownFirst;
        if (ry::Input::GetKey(b.key))
            b.status = E_ButtonStatus::Down;
        if (ry::Input::GetKeyUp(b.key))
            b.status = E_ButtonStatus::UpFirst;
    }
}

void PlayerControl::Reset() {
    enableInput = true;
    for (MyButton& b : buttons)
        b.status = E_ButtonStatus::Up;
}

bool PlayerControl::AnyDown() const {
    for (const MyButton& b : buttons)
        if (b.status == E_ButtonStatus::Down)
            return true;
    return false;
}

}  // namespace game
