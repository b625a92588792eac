/*
 * The setter refuses a bad radius and keeps the old one, while validation has to replace it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace ry {

void SphereCollider::SetRadius(float radius) {
    // isfinite catches NaN, which would pass the sign test; zero is accepted.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": SetRadius(" + std::to_string(radius) + ") ignored");
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

void SphereCollider::ValidateFields() {
    if (!std::isfinite(m_radius) || m_radius < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": \"radius\" " + std::to_string(m_radius) + " is not a size; using 0.5");
        m_radius = 0.5f;
    }
}

ColliderShape SphereCollider::DescribeShape(const Vector3& absScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch: radius 0.5 under scale (1, 3, 2) gives 1.5.
    shape.radius = m_radius * std::max({absScale.x, absScale.y, absScale.z});
    return shape;
}

}  // namespace ry
