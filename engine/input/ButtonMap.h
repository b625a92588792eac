// ButtonMap: which key code each gamepad button and each on-screen touch button presses. The input
// layer only carries the presses; what a button means is the game's to say, so the game hands its
// table in once at start-up (ButtonMap::Install). Until a table is installed no pad or touch button
// presses anything (the keyboard, the sticks and the axes work as always).
//
//   ry::ButtonMap map;
//   map.BindPad(ry::PadButton::A, 'j');
//   map.BindTouch(ry::TouchButton::X, 'j');
//   ry::ButtonMap::Install(map);
#pragma once

#include <array>

#include "engine/input/Key.h"
#include "engine/input/TouchButton.h"

namespace ry {

// The buttons of a standard gamepad (the layout SDL's game controllers report).
enum class PadButton {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};

inline constexpr int kPadButtonCount = 15;

class ButtonMap {
public:
    static constexpr int kNone = -1;

    void BindPad(PadButton button, int key) { m_pad[Index(button)] = Key::IsValid(key) ? key : kNone; }
    void BindTouch(TouchButton button, int key) { m_touch[Index(button)] = Key::IsValid(key) ? key : kNone; }
    // The key a button presses, or kNone.
    int PadKey(PadButton button) const { return m_pad[Index(button)]; }
    int TouchKey(TouchButton button) const { return m_touch[Index(button)]; }

    // The table in force (empty until one is installed).
    static const ButtonMap& Current() { return Installed(); }
    static void Install(const ButtonMap& map) { Installed() = map; }

private:
    static constexpr size_t Index(PadButton b) { return static_cast<size_t>(b); }
    static constexpr size_t Index(TouchButton b) { return static_cast<size_t>(b); }

    std::array<int, kPadButtonCount> m_pad = Filled<kPadButtonCount>();
    std::array<int, kTouchButtonCount> m_touch = Filled<kTouchButtonCount>();

    template <size_t N>
    static constexpr std::array<int, N> Filled() {
        std::array<int, N> a{};
        a.fill(kNone);
        return a;
    }

    static ButtonMap& Installed() {
        static ButtonMap installed;
        return installed;
    }
};

}  // namespace ry
