/*
 * Carries a laid-out element's local rectangles through its scale and offset into window pixels,
 * as bounds for hit-testing or as quads for the draw list.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <utility>

namespace ry {

UiRect UiGeometry::WindowRect() const {
    const Vector2 a = ToWindow({xMin, yMin});
    const Vector2 b = ToWindow({xMax, yMax});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void UiGeometry::EmitQuad(float x0, float y0, float x1, float y1, float u0, float u1, float v0, float v1,
                          const Color& color, const UiTexture* texture, UiDrawList& out) const {
    float wx0 = ax * x0 + bx;
    float wx1 = ax * x1 + bx;
    float wy0 = ay * y0 + by;
    float wy1 = ay * y1 + by;
    // A negative scale reverses the edges, so the texture coordinates trade places with them. With
    // ay = -1 and by = 0, y from 0 to 10 maps to 0 and -10; the quad then runs from -10 to 0 and
    // starts with the old v1.
    if (wx0 > wx1) {
        std::swap(wx0, wx1);
        std::swap(u0, u1);
    }
    if (wy0 > wy1) {
        std::swap(wy0, wy1);
        std::swap(v0, v1);
    }
    if (wx1 - wx0 <= 0.0f || wy1 - wy0 <= 0.0f)
        return;
    UiQuad& q = out.quads.emplace_back();
    q.x0 = wx0;
    q.y0 = wy0;
    q.x1 = wx1;
    q.y1 = wy1;
    q.u0 = u0;
    q.u1 = u1;
    q.v0 = v0;
    q.v1 = v1;
    q.color = color;
    q.texture = texture;
}

}  // namespace ry
