// Particle: one live particle of a ParticleSystem, in the system's simulation space.
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct Particle {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    float age = 0.0f;       // seconds since it was emitted
    float lifetime = 1.0f;  // seconds it lives
    float startSize = 1.0f;
    Color startColor = Color::White();
};

}  // namespace ry
