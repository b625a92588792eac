// TouchControls: the logic of the on-screen controls (the renderer draws them from the layout and
// state below). A movement stick sits under the left thumb; X, O and roll buttons under the right.
// Each finger is tracked by its pointer id (the mouse counts as a finger): the finger that goes
// down on the stick drives it until it lifts, a finger that goes down on a button presses
// whichever button it is over until it lifts, and fingers that go down elsewhere belong to the UI.
//
// The buttons press the keys the game's ButtonMap gives them; the stick drives the axes
// Horizontal / Vertical plus the direction keys W, A, S, D of its heading (the keys of the axes).
//
// Layout: each control keeps to its corner of the screen (the stick bottom left, the buttons bottom
// right), placed by its inset from that corner's two edges and sized by its radius, all fractions of
// the screen's shorter side. So the controls keep their size and their place under the thumbs on a
// landscape and a portrait screen alike, always whole and apart, with a safe margin to the edges.
// The default layout is sized for a phone whose shorter side is 68.6 mm (1080 px at 400 dpi):
// there every target is at least 10 mm across (the buttons 11.7 mm, the stick 20.6 mm). When the
// window code knows the real DPI it passes it to SetScreen, and any target that would come out
// smaller than 10 mm is grown to 10 mm (inwards from its corner).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/ButtonMap.h"
#include "engine/input/Key.h"
#include "engine/input/Pointer.h"
#include "engine/input/TouchButton.h"
#include "engine/math/Math.h"

namespace ry {

class TouchControls {
public:
    struct Circle {
        Vector2 inset{0.0f, 0.0f};  // from the corner's side edge (x) and bottom edge (y) to the circle
        float radius = 0.0f;        // fraction of the shorter screen side, as the inset
    };
    struct Layout {
        Circle stick{{0.10f, 0.10f}, 0.15f};  // bottom left; the knob travels inside it
        float knobRadius = 0.065f;            // fraction of the shorter screen side
        float stickReach = 1.6f;              // a finger down within this many base radii takes the stick
        float buttonHitSlop = 1.2f;           // buttons take fingers this many radii out (nearest wins)
        Circle buttons[kTouchButtonCount] = {
            // bottom right
            {{0.33f, 0.06f}, 0.085f},  // X
            {{0.10f, 0.30f}, 0.085f},  // O
            {{0.05f, 0.05f}, 0.085f},  // roll
        };
    };
    struct PixelCircle {
        Vector2 centre{0.0f, 0.0f};  // window pixels
        float radius = 0.0f;
    };

    static constexpr float kMinTargetMillimetres = 10.0f;

    TouchControls();

    void SetLayout(const Layout& layout);
    const Layout& GetLayout() const { return m_layout; }
    // Window size in pixels and, when known, the display's dots per inch (0: unknown).
    void SetScreen(float widthPixels, float heightPixels, float dpi = 0.0f);
    float ScreenWidth() const { return m_width; }
    float ScreenHeight() const { return m_height; }

    // Resolved for drawing and hit-testing, in window pixels.
    PixelCircle StickPixels() const;
    PixelCircle KnobPixels() const;  // where the knob is drawn now
    PixelCircle ButtonPixels(TouchButton button) const;
    // Diameter of a target in millimetres on a screen of the given DPI.
    float TargetMillimetres(const PixelCircle& target, float dpi) const { return target.radius * 2.0f * 25.4f / dpi; }

    // Off in screens without the hero (menus); switching off lets go of every finger.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // Hidden while a gamepad is the device in use; a touch shows them again.
    void SetGamepadInUse(bool inUse) { m_gamepadInUse = inUse; }
    bool IsVisible() const { return m_enabled && !m_gamepadInUse; }

    float deadZone = 0.15f;                 // of the stick radius
    bool stickPressesDirectionKeys = true;  // the stick also holds W, A, S, D

    // Per frame: takes the fingers that belong to the controls (marks them captured) and works out
    // the stick and the buttons.
    void Update(std::vector<Pointer>& pointers);
    void Reset();

    // State, for drawing and for the input layer.
    Vector2 KnobOffset() const { return m_knob; }  // -1 .. 1 of the base radius, x right, y down
    Vector2 StickAxes() const { return m_axes; }   // dead zone applied: x = Horizontal, y = Vertical (up +)
    bool IsStickHeld() const { return m_stickFinger >= 0; }
    bool IsPressed(TouchButton button) const { return m_pressed[static_cast<int>(button)]; }
    void WriteKeys(KeySet& out) const;

private:
    enum class Role : uint8_t { Stick, Buttons };
    struct Finger {
        int64_t id = 0;
        Role role = Role::Buttons;
        bool used = false;
        bool seen = false;
    };
    static constexpr int kMaxFingers = 10;

    float MinRadiusPixels() const;
    float ShortSide() const { return std::min(m_width, m_height); }
    // A circle of the layout in pixels, from the bottom-left (left) or bottom-right corner.
    PixelCircle Place(const Circle& c, bool left) const;
    int ButtonAt(Vector2 point) const;
    int FindFinger(int64_t id) const;
    int AddFinger(int64_t id, Role role);
    void MoveStick(Vector2 point);

    Layout m_layout;
    float m_width = 1280.0f;
    float m_height = 720.0f;
    float m_dpi = 0.0f;
    bool m_enabled = true;
    bool m_gamepadInUse = false;
    Finger m_fingers[kMaxFingers];
    int m_stickFinger = -1;  // index into m_fingers
    Vector2 m_knob{0.0f, 0.0f};
    Vector2 m_axes{0.0f, 0.0f};
    bool m_pressed[kTouchButtonCount] = {false, false, false};
};

}  // namespace ry
