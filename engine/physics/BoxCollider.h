// BoxCollider: an oriented box of `size` (local units, scaled by the object) around the centre.
// Designer fields: those of Collider and "size".
#pragma once

#include "engine/physics/Collider.h"

namespace ry {

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return m_size; }
    void SetSize(const Vector3& size);

    ColliderShape DescribeShape(const Vector3& absScale) const override;
    const char* TypeName() const override { return "BoxCollider"; }

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("size", m_size);
    }

protected:
    void ValidateFields() override;

private:
    Vector3 m_size{1.0f, 1.0f, 1.0f};
};

}  // namespace ry
