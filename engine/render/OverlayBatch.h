// OverlayBatch: consecutive UI quads that share a texture, drawn with one call.
#pragma once

#include <cstdint>

namespace ry {

struct UiTexture;

struct OverlayBatch {
    const UiTexture* texture = nullptr;  // null: plain colour
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

}  // namespace ry
