// MeshVertex: one vertex of a built-in mesh, as the GPU reads it.
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct MeshVertex {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f, 0.0f};
};

}  // namespace ry
