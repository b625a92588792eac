// TouchControlsOverlay: draws the on-screen touch controls — the movement stick (base ring and
// knob) under the left thumb and the X, O and roll buttons under the right — from the input
// layer's TouchControls layout and state, as UI quads in window pixels. Pressed buttons and a held
// stick light up; nothing is drawn while the controls are hidden (switched off, or a gamepad in
// use). The round shapes and the button symbols are textures drawn here once, at start.
#pragma once

#include "engine/ui/UiDrawList.h"

namespace ry {

class TouchControls;

class TouchControlsOverlay {
public:
    TouchControlsOverlay();

    // Rebuilds the quads for this frame (empty when the controls are hidden).
    const UiDrawList& Build(const TouchControls& controls);
    const UiDrawList& DrawList() const { return m_list; }

    // Colours of the buttons (X, O, roll), at rest; pressed ones are drawn brighter and opaque.
    static Color ButtonColor(int button);

private:
    void AddCircle(const Vector2& centre, float radius, const UiTexture& texture, const Color& color);

    UiTexture m_disc;
    UiTexture m_ring;
    UiTexture m_cross;
    UiTexture m_circle;
    UiTexture m_roll;
    UiDrawList m_list;
};

}  // namespace ry
