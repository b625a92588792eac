// DrawInstance: one mesh to draw in a batch, as the GPU reads it (80 bytes).
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct DrawInstance {
    Matrix4 model{1.0f};                    // mesh to world
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};  // renderer tint (the material colour is per batch)
};

}  // namespace ry
