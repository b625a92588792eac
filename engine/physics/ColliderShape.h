// ColliderShape: the world-sized shape a collider asks the collision world to build (scale already
// applied). Plain data, so collider headers stay free of the collision library.
#pragma once

#include "engine/math/Math.h"

namespace ry {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float halfHeight = 0.5f;                // capsule: half the distance between its two sphere centres
    int axis = 1;                           // capsule: 0 = X, 1 = Y, 2 = Z (local)
    bool upright = false;                   // ignores the object's rotation (character controllers)

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace ry
