// OverlayVertex: a corner of a UI quad as the GPU reads it: window pixels (origin top left, y
// down), texture coordinates (v down) and colour (32 bytes).
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct OverlayVertex {
    Vector2 position{0.0f, 0.0f};
    Vector2 uv{0.0f, 0.0f};
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ry
