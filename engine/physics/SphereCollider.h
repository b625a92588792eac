// SphereCollider: a sphere of `radius` around the centre, scaled by the object's largest scale.
// Designer fields: those of Collider and "radius".
#pragma once

#include "engine/physics/Collider.h"

namespace ry {

class SphereCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    ColliderShape DescribeShape(const Vector3& absScale) const override;
    const char* TypeName() const override { return "SphereCollider"; }

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("radius", m_radius);
    }

protected:
    void ValidateFields() override;

private:
    float m_radius = 0.5f;
};

}  // namespace ry
