// CapsuleCollider: a capsule of `radius` and total `height` (tip to tip) standing along the local
// `direction` axis around the centre. A height below twice the radius makes it a sphere.
// Designer fields: those of Collider, "radius", "height", "direction" ("X", "Y", "Z").
#pragma once

#include "engine/physics/CapsuleDirection.h"
#include "engine/physics/Collider.h"

namespace ry {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection direction);

    ColliderShape DescribeShape(const Vector3& absScale) const override;
    const char* TypeName() const override { return "CapsuleCollider"; }

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("radius", m_radius);
        f("height", m_height);
        f("direction", m_direction);
    }

protected:
    void ValidateFields() override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleDirection m_direction = CapsuleDirection::Y;
};

}  // namespace ry
