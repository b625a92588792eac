/*
 * Ties a collider's life cycle to the physics world: enabling attaches it, disabling detaches it
 * and destroying releases it. Setters store the new value first and then notify the world through
 * m_world; while that is null they only store.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace ry {

Collider::~Collider() {
    // Normally OnDestroy has let go already; a collider dropped without its hooks must not leave a
    // body behind that points at it.
    if (m_world)
        m_world->Release(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    // A controller keeps its flag whatever is asked, and only a request for true is logged.
    if (m_isController) {
        if (isTrigger)
            Log::Error("PHYSICS: " + Describe() + ": a character controller cannot be a trigger");
        return;
    }
    if (m_isTrigger == isTrigger)
        return;
    m_isTrigger = isTrigger;
    if (m_world)
        m_world->TriggerFlagChanged(*this);
}

void Collider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("PHYSICS: " + Describe() + ": SetCenter with a non-finite centre ignored");
        return;
    }
    m_center = center;
    ShapeChanged();
}

bool Collider::IsInWorld() const {
    // A destroyed object counts as out of the world even while m_inWorld is still set.
    return m_inWorld && !GetGameObject().IsDestroyed();
}

Vector3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(m_center);
}

void Collider::OnCreate() {
    if (!std::isfinite(m_center.x) || !std::isfinite(m_center.y) || !std::isfinite(m_center.z)) {
        Log::Error("PHYSICS: " + Describe() + ": centre is not finite; using (0, 0, 0)");
        m_center = Vector3(0.0f);
    }
    // The virtual call lets a derived class repair its own fields before SetEnabled can act on the
    // component.
    ValidateFields();
    if (!m_enabledAtLoad)
        SetEnabled(false);
}

void Collider::OnEnable() {
    Runtime::Current().GetSubsystem<PhysicsWorld>().Attach(*this);
}

void Collider::OnDisable() {
    if (m_world)
        m_world->Detach(*this);
}

void Collider::OnDestroy() {
    if (m_world)
        m_world->Release(*this);
}

void Collider::ShapeChanged() {
    if (m_world)
        m_world->ShapeChanged(*this);
}

std::string Collider::Describe() const {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string chains.
    std::string text = "'";
    text += GetTransform().Path();
    text += "' (";
    // An empty type name falls back to "Collider", so log lines still say what kind of component
    // is meant.
    text += TypeName()[0] ? TypeName() : "Collider";
    text += ")";
    return text;
}

}  // namespace ry
