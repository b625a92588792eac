// ParticleVertex: a corner of a camera-facing particle quad, in world space (36 bytes).
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct ParticleVertex {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector2 uv{0.0f, 0.0f};
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ry
