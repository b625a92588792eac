/*
 * Holds a capsule's sizes and axis and turns them into a shape scaled to the world. The setters
 * refuse a bad value and keep the old one, while ValidateFields replaces bad values with defaults.
 * Accepted changes end in ShapeChanged, which notifies the physics world if there is one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace ry {

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": SetRadius(" + std::to_string(radius) + ") ignored");
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": SetHeight(" + std::to_string(height) + ") ignored");
        return;
    }
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    const int axis = static_cast<int>(direction);
    if (axis < 0 || axis > 2) {
        Log::Error("PHYSICS: " + Describe() + ": SetDirection(" + std::to_string(axis) + ") is not an axis");
        return;
    }
    m_direction = direction;
    ShapeChanged();
}

// Called from Collider::OnCreate; each field is repaired on its own. The finite test is needed
// because NaN < 0 is false.
void CapsuleCollider::ValidateFields() {
    if (!std::isfinite(m_radius) || m_radius < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": \"radius\" " + std::to_string(m_radius) + " is not a size; using 0.5");
        m_radius = 0.5f;
    }
    if (!std::isfinite(m_height) || m_height < 0.0f) {
        Log::Error("PHYSICS: " + Describe() + ": \"height\" " + std::to_string(m_height) + " is not a size; using 2");
        m_height = 2.0f;
    }
    const int axis = static_cast<int>(m_direction);
    if (axis < 0 || axis > 2) {
        Log::Error("PHYSICS: " + Describe() + ": \"direction\" " + std::to_string(axis) + " is not an axis; using Y");
        m_direction = CapsuleDirection::Y;
    }
}

ColliderShape CapsuleCollider::DescribeShape(const Vector3& absScale) const {
    const int axis = static_cast<int>(m_direction);
    // The two axes across the capsule: for Y (1) these are Z (2) and X (0).
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = m_radius * std::max(absScale[u], absScale[v]);
    // Half the straight part, without the caps: radius 0.5 and height 2 at scale 1 give 0.5. At
    // scale (2, 1, 1) along Y the radius becomes 1 and this 0.
    shape.halfHeight = std::max(0.0f, 0.5f * m_height * absScale[axis] - shape.radius);
    return shape;
}

}  // namespace ry
