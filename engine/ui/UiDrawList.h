// UiDrawList: what the UI toolkit hands the renderer each frame — textured, coloured quads in
// window pixels (origin top-left, y down), in draw order. Textures are CPU images the renderer
// uploads once per version.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace ry {

struct UiTexture {
    uint32_t id = 0;       // unique per texture; 0 = plain white
    uint32_t version = 1;  // bumped when the pixels change (a font atlas that grew)
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

struct UiQuad {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // window pixels
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;  // texture coordinates (v down)
    Color color = Color::White();
    const UiTexture* texture = nullptr;  // null = plain colour
    // Optional clip rectangle (filled images, masks); x1 < x0 means none.
    float clipX0 = 0.0f, clipY0 = 0.0f, clipX1 = -1.0f, clipY1 = -1.0f;
};

struct UiDrawList {
    std::vector<UiQuad> quads;  // cleared and refilled each frame; keeps its capacity
    void Clear() { quads.clear(); }
};

}  // namespace ry
