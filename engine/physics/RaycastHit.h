// RaycastHit: what a query found. For raycasts and sweeps `distance` is how far along the
// (normalised) direction the hit lies; for contact tests it is the signed separation (negative when
// the shapes overlap) and `normal` points from the other collider towards the querying shape.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ry {

class Collider;

struct RaycastHit {
    Vector3 point{0.0f, 0.0f, 0.0f};   // world point of contact
    Vector3 normal{0.0f, 1.0f, 0.0f};  // unit surface normal at the point, facing the query
    float distance = 0.0f;
    Ref<Collider> collider;  // empty once the collider is destroyed
};

}  // namespace ry
