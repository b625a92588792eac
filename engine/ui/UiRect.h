// UiRect: an axis-aligned rectangle in window pixels (origin top-left, y down), as the draw list
// and pointer events use them.
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct UiRect {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;

    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    Vector2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    // Edges count as inside on the left/top and outside on the right/bottom, so two touching
    // rectangles never both contain a point.
    bool Contains(const Vector2& p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
};

}  // namespace ry
