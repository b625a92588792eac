// UiGeometry: where a laid-out UI element lies. Its local space has the element's pivot at the origin,
// canvas units, y up; a scale-and-offset maps it to window pixels (origin top-left, y down).
// Rotation is not part of UI layout: every element stays axis-aligned.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace ry {

struct UiGeometry {
    // The element's rectangle in its local space.
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    // window = (ax * x + bx, ay * y + by); ay is negative for an unflipped element.
    float ax = 1.0f;
    float bx = 0.0f;
    float ay = -1.0f;
    float by = 0.0f;
    float canvasScale = 1.0f;  // window pixels per canvas unit of the element's canvas

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    Vector2 ToWindow(const Vector2& local) const { return {ax * local.x + bx, ay * local.y + by}; }
    Vector2 ToLocal(const Vector2& window) const {
        return {ax != 0.0f ? (window.x - bx) / ax : 0.0f, ay != 0.0f ? (window.y - by) / ay : 0.0f};
    }
    UiRect WindowRect() const;

    // Appends a quad for the local rectangle (x0, y0)-(x1, y1) with the texture coordinates at its
    // edges (u0 at x0, u1 at x1, v0 at y0, v1 at y1); flips are sorted out here.
    void EmitQuad(float x0, float y0, float x1, float y1, float u0, float u1, float v0, float v1, const Color& color,
                  const UiTexture* texture, UiDrawList& out) const;
};

}  // namespace ry
