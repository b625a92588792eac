/*
 * Turns UI quads into four vertices each, in the order they arrive, and groups neighbours with the
 * same texture into batches. AddQuad straightens mirrored quads, cuts them to their clip rectangle
 * and then extends the last batch or opens a new one. A batch counts quads, not vertices.
 */
#include "engine/render/OverlayBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/ui/UiDrawList.h"

namespace ry {

void OverlayBuilder::Clear() {
    m_vertices.clear();
    m_batches.clear();
}

void OverlayBuilder::Add(const UiDrawList& list) {
    for (const UiQuad& q : list.quads)
        AddQuad(q);
}

void OverlayBuilder::AddQuad(const UiQuad& quad) {
    if (quad.color.a <= 0.0f)
        return;
    float x0 = quad.x0, x1 = quad.x1, y0 = quad.y0, y1 = quad.y1;
    float u0 = quad.u0, u1 = quad.u1, v0 = quad.v0, v1 = quad.v1;
    // A mirrored quad (x1 < x0) is the same quad with its texture flipped.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f)
        return;
    // An inverted clip rectangle means no clipping, while one of zero width or height drops the
    // quad.
    if (quad.clipX1 >= quad.clipX0 && quad.clipY1 >= quad.clipY0) {
        const float cx0 = std::max(x0, quad.clipX0), cx1 = std::min(x1, quad.clipX1);
        const float cy0 = std::max(y0, quad.clipY0), cy1 = std::min(y1, quad.clipY1);
        if (cx1 <= cx0 || cy1 <= cy0)
            return;
        const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
        // Cutting a quad at x 0 to 100 with u 0 to 1 down to 25 to 100 moves its left u to 0.25.
        const float nu0 = u0 + (cx0 - x0) * du, nu1 = u0 + (cx1 - x0) * du;
        const float nv0 = v0 + (cy0 - y0) * dv, nv1 = v0 + (cy1 - y0) * dv;
        x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
        u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    }
    // A texture whose id is 0 batches as plain colour.
    const UiTexture* texture = quad.texture && quad.texture->id != 0 ? quad.texture : nullptr;
    const uint32_t index = static_cast<uint32_t>(m_vertices.size() / 4);
    if (m_batches.empty() || m_batches.back().texture != texture)
        m_batches.push_back({texture, index, 0});
    ++m_batches.back().quadCount;
    const Vector4 c(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    m_vertices.push_back({{x0, y0}, {u0, v0}, c});
    m_vertices.push_back({{x1, y0}, {u1, v0}, c});
    m_vertices.push_back({{x1, y1}, {u1, v1}, c});
    m_vertices.push_back({{x0, y1}, {u0, v1}, c});
}

}  // namespace ry
