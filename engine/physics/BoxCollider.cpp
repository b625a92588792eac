#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace ry {

namespace {

// A usable box size from designer or game input: negative parts count by their size, non-finite
// ones become 1; `bad` tells whether anything had to change.
Vector3 UsableSize(const Vector3& size, bool& bad) {
    Vector3 out = size;
    bad = false;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(out[i])) {
            out[i] = 1.0f;
            bad = true;
        } else if (out[i] < 0.0f) {
            out[i] = -out[i];
            bad = true;
        }
    }
    return out;
}

}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    bool bad = false;
    m_size = UsableSize(size, bad);
    if (bad)
        Log::Error("PHYSICS: " + Describe() + ": SetSize with a negative or non-finite size; using its size");
    ShapeChanged();
}

void BoxCollider::ValidateFields() {
    bool bad = false;
    m_size = UsableSize(m_size, bad);
    if (bad)
        Log::Error("PHYSICS: " + Describe() + ": \"size\" has negative or non-finite parts; using their size");
}

ColliderShape BoxCollider::DescribeShape(const Vector3& absScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = 0.5f * glm::abs(m_size) * absScale;
    return shape;
}

}  // namespace ry
