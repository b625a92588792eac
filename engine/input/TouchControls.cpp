/*
 * Turns the frame's pointers into an on-screen stick and buttons. Update gives a new finger on a
 * control a slot and a role that it keeps until it lifts, then works out m_axes, m_knob and
 * m_pressed; WriteKeys reads these, so it belongs after Update. The circles are computed from
 * layout and screen on each call, so a new screen size counts at once.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/StickMath.h"

namespace ry {
namespace {
float Distance2(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

TouchControls::TouchControls() = default;

void TouchControls::SetLayout(const Layout& layout) {
    m_layout = layout;
    Reset();
}

// A size below one pixel, or NaN, keeps the earlier value. A dpi of 0 means unknown and switches
// the minimum target size off.
void TouchControls::SetScreen(float widthPixels, float heightPixels, float dpi) {
    if (widthPixels >= 1.0f)
        m_width = widthPixels;
    if (heightPixels >= 1.0f)
        m_height = heightPixels;
    m_dpi = dpi > 0.0f ? dpi : 0.0f;
}

float TouchControls::MinRadiusPixels() const {
    if (m_dpi <= 0.0f)
        return 0.0f;
    // Half the target width, converted at 25.4 mm per inch: a 10 mm target at 254 dpi would give a
    // radius of 50 pixels.
    return kMinTargetMillimetres * 0.5f * m_dpi / 25.4f;
}

TouchControls::PixelCircle TouchControls::Place(const Circle& c, bool left) const {
    const float unit = ShortSide();
    const float radius = std::max(c.radius * unit, MinRadiusPixels());
    // The inset runs from the screen edge to the circle's rim, so a circle enlarged to the minimum
    // keeps its gap. With unit 1000, inset 0.05 and radius 0.1 the centre lies 150 pixels in.
    const float fromSide = c.inset.x * unit + radius;
    const float fromBottom = c.inset.y * unit + radius;
    return {{left ? fromSide : m_width - fromSide, m_height - fromBottom}, radius};
}

TouchControls::PixelCircle TouchControls::StickPixels() const {
    return Place(m_layout.stick, true);
}

TouchControls::PixelCircle TouchControls::KnobPixels() const {
    const PixelCircle base = StickPixels();
    const float knobRadius = std::max(m_layout.knobRadius * ShortSide(), MinRadiusPixels() * 0.5f);
    // m_knob is at most 1 long, so the knob's centre never leaves the base circle.
    return {base.centre + m_knob * base.radius, knobRadius};
}

TouchControls::PixelCircle TouchControls::ButtonPixels(TouchButton button) const {
    return Place(m_layout.buttons[static_cast<int>(button)], false);
}

void TouchControls::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Fingers still down are forgotten and not picked up on enabling, since Update takes only new
    // presses.
    if (!enabled)
        Reset();
}

void TouchControls::Reset() {
    for (Finger& f : m_fingers)
        f = Finger{};
    m_stickFinger = -1;
    m_knob = {0.0f, 0.0f};
    m_axes = {0.0f, 0.0f};
    for (bool& p : m_pressed)
        p = false;
}

int TouchControls::ButtonAt(Vector2 point) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int b = 0; b < kTouchButtonCount; ++b) {
        const PixelCircle c = ButtonPixels(static_cast<TouchButton>(b));
        const float d = Distance2(point, c.centre);
        // The slop can make neighbouring hit areas overlap; the nearest centre then wins, and on a
        // tie the lower index.
        if (d > c.radius * m_layout.buttonHitSlop)
            continue;
        if (best < 0 || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

int TouchControls::FindFinger(int64_t id) const {
    for (int i = 0; i < kMaxFingers; ++i)
        if (m_fingers[i].used && m_fingers[i].id == id)
            return i;
    return -1;
}

int TouchControls::AddFinger(int64_t id, Role role) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (!m_fingers[i].used) {
            m_fingers[i] = Finger{id, role, true, false};
            return i;
        }
    // All slots are taken: the finger stays uncaptured.
    return -1;
}

void TouchControls::MoveStick(Vector2 point) {
    const PixelCircle base = StickPixels();
    Vector2 offset = (point - base.centre) / base.radius;
    const float m = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Beyond the rim only the direction counts: a touch two radii away reads as full deflection.
    if (m > 1.0f)
        offset /= m;
    // The knob follows the finger even inside the dead zone, where the axes read zero.
    m_knob = offset;
    // Screen y grows downwards; Vertical is up.
    m_axes = StickMath::ApplyRadialDeadZone({offset.x, -offset.y}, deadZone);
}

void TouchControls::Update(std::vector<Pointer>& pointers) {
    for (bool& p : m_pressed)
        p = false;
    for (Finger& f : m_fingers)
        f.seen = false;
    bool stickSeen = false;

    for (Pointer& p : pointers) {
        const bool ending = p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
        int finger = FindFinger(p.id);
        if (finger < 0) {
            // A finger that went down elsewhere can slide across the controls without pressing
            // them.
            if (!m_enabled || p.phase != PointerPhase::Began)
                continue;
            const Vector2 at{p.x, p.y};
            const PixelCircle stick = StickPixels();
            // The stick is tested first, so it wins where its reach overlaps a button. While one
            // finger holds it, another can only take a button.
            if (m_stickFinger < 0 && Distance2(at, stick.centre) <= stick.radius * m_layout.stickReach) {
                finger = AddFinger(p.id, Role::Stick);
                if (finger >= 0)
                    m_stickFinger = finger;
            } else if (ButtonAt(at) >= 0) {
                finger = AddFinger(p.id, Role::Buttons);
            }
            if (finger < 0)
                continue;
        }
        Finger& f = m_fingers[finger];
        // Set before the end is handled, so the UI does not see the lift of a press the controls
        // took.
        p.capturedByControls = true;
        if (ending) {
            if (finger == m_stickFinger)
                m_stickFinger = -1;
            f = Finger{};
            continue;
        }
        f.seen = true;
        if (f.role == Role::Stick) {
            MoveStick({p.x, p.y});
            stickSeen = true;
        } else {
            // Looked up afresh each frame, so a finger can slide from one button to another and
            // presses nothing in between.
            const int b = ButtonAt({p.x, p.y});
            if (b >= 0)
                m_pressed[b] = true;
        }
    }
    // A finger whose pointer vanished without an end lets go too.
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = m_fingers[i];
        if (!f.used || f.seen)
            continue;
        if (i == m_stickFinger)
            m_stickFinger = -1;
        f = Finger{};
    }
    // The stick springs back to the centre as soon as no finger moved it in this update.
    if (!stickSeen || m_stickFinger < 0) {
        m_knob = {0.0f, 0.0f};
        m_axes = {0.0f, 0.0f};
    }
}

void TouchControls::WriteKeys(KeySet& out) const {
    const ButtonMap& map = ButtonMap::Current();
    for (int b = 0; b < kTouchButtonCount; ++b)
        if (m_pressed[b]) {
            const int key = map.TouchKey(static_cast<TouchButton>(b));
            if (key != ButtonMap::kNone)
                out.set(static_cast<size_t>(key));
        }
    // The dead zone is already applied to m_axes, so a stick resting inside it presses nothing.
    if (stickPressesDirectionKeys)
        StickMath::AddDirectionKeys(m_axes, out);
}

}  // namespace ry
