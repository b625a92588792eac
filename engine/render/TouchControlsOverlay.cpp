#include "engine/render/TouchControlsOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchControls.h"
#include "engine/ui/UiTextureId.h"

namespace ry {
namespace {

constexpr int kSize = 128;  // texture edge; shapes are drawn with a one-pixel soft edge

// Coverage of a shape given its signed distance in pixels (negative inside).
uint8_t Coverage(float distance) {
    return static_cast<uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - (ax + dx * t), ey = py - (ay + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

// A white shape on a clear background; `distance(x, y)` is its signed distance at a pixel centre,
// in pixels, with the texture spanning -1..1 in both directions.
template <class F>
void Paint(UiTexture& t, F distance) {
    t.id = NewUiTextureId();
    t.version = 1;
    t.width = kSize;
    t.height = kSize;
    t.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - half) / half;
            const float v = (static_cast<float>(y) + 0.5f - half) / half;
            t.rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] = Coverage(distance(u, v) * half);
        }
}

float Radius(float u, float v) {
    return std::sqrt(u * u + v * v);
}

// Signed distance (roughly, exact on the edges) to a triangle given clockwise on screen.
float TriangleDistance(float u, float v, Vector2 a, Vector2 b, Vector2 c) {
    auto edge = [u, v](Vector2 p, Vector2 q) {
        const Vector2 d = q - p;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Outward normal of a clockwise (on screen, y down) triangle.
        return ((u - p.x) * d.y - (v - p.y) * d.x) / len;
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

}  // namespace

TouchControlsOverlay::TouchControlsOverlay() {
    Paint(m_disc, [](float u, float v) { return Radius(u, v) - 0.98f; });
    Paint(m_ring, [](float u, float v) { return std::fabs(Radius(u, v) - 0.9f) - 0.07f; });
    Paint(m_cross, [](float u, float v) {
        const float a = SegmentDistance(u, v, -0.42f, -0.42f, 0.42f, 0.42f);
        const float b = SegmentDistance(u, v, -0.42f, 0.42f, 0.42f, -0.42f);
        return std::min(a, b) - 0.1f;
    });
    Paint(m_circle, [](float u, float v) { return std::fabs(Radius(u, v) - 0.45f) - 0.1f; });
    // Roll: three quarters of a circle, open at the top right, with an arrowhead at its top end.
    Paint(m_roll, [](float u, float v) {
        const float angle = std::atan2(v, u);  // rows run down: -90 degrees is the top
        const bool inGap = angle > -Math::Pi * 0.5f && angle < 0.0f;
        const float arc = inGap ? 1.0f : std::fabs(Radius(u, v) - 0.45f) - 0.09f;
        return std::min(arc, TriangleDistance(u, v, {-0.02f, -0.74f}, {0.32f, -0.45f}, {-0.02f, -0.16f}));
    });
}

Color TouchControlsOverlay::ButtonColor(int button) {
    switch (button) {
        case 0:
            return Color(0.30f, 0.55f, 1.00f, 0.55f);  // X: blue
        case 1:
            return Color(1.00f, 0.35f, 0.30f, 0.55f);  // O: red
        default:
            return Color(0.35f, 0.90f, 0.45f, 0.55f);  // roll: green
    }
}

void TouchControlsOverlay::AddCircle(const Vector2& centre, float radius, const UiTexture& texture,
                                     const Color& color) {
    UiQuad q;
    q.x0 = centre.x - radius;
    q.y0 = centre.y - radius;
    q.x1 = centre.x + radius;
    q.y1 = centre.y + radius;
    q.texture = &texture;
    q.color = color;
    m_list.quads.push_back(q);
}

const UiDrawList& TouchControlsOverlay::Build(const TouchControls& controls) {
    m_list.Clear();
    if (!controls.IsVisible())
        return m_list;

    const TouchControls::PixelCircle stick = controls.StickPixels();
    const bool held = controls.IsStickHeld();
    AddCircle(stick.centre, stick.radius, m_disc, Color(1.0f, 1.0f, 1.0f, held ? 0.16f : 0.10f));
    AddCircle(stick.centre, stick.radius, m_ring, Color(1.0f, 1.0f, 1.0f, held ? 0.75f : 0.5f));
    const TouchControls::PixelCircle knob = controls.KnobPixels();
    AddCircle(knob.centre, knob.radius, m_disc, Color(1.0f, 1.0f, 1.0f, held ? 0.8f : 0.45f));

    const UiTexture* symbols[kTouchButtonCount] = {&m_cross, &m_circle, &m_roll};
    for (int b = 0; b < kTouchButtonCount; ++b) {
        const TouchControls::PixelCircle c = controls.ButtonPixels(static_cast<TouchButton>(b));
        const bool pressed = controls.IsPressed(static_cast<TouchButton>(b));
        Color fill = ButtonColor(b);
        if (pressed)
            fill = Color(std::min(1.0f, fill.r + 0.3f), std::min(1.0f, fill.g + 0.3f), std::min(1.0f, fill.b + 0.3f),
                         0.9f);
        AddCircle(c.centre, c.radius, m_disc, fill);
        AddCircle(c.centre, c.radius, m_ring, Color(1.0f, 1.0f, 1.0f, pressed ? 0.95f : 0.7f));
        AddCircle(c.centre, c.radius, *symbols[b], Color(1.0f, 1.0f, 1.0f, pressed ? 1.0f : 0.9f));
    }
    return m_list;
}

}  // namespace ry
