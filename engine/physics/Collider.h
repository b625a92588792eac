// Collider: the base of every shape that takes part in collision queries and trigger contacts
// (box, sphere, capsule, character controller). A collider follows its object's transform (centre
// offset, rotation and scale) and is in the collision world exactly while it is enabled and its
// object is active: a disabled collider or an inactive object neither blocks nor triggers.
//
// A trigger collider blocks nothing and is not seen by queries unless they ask for triggers; every
// step, each pair of overlapping colliders of which at least one is a trigger raises
// OnTriggerEnter(other) once, on every component of both objects, when the overlap begins.
//
// Designer fields: "enabled", "isTrigger", "center" (local offset of the shape).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderShape.h"

namespace ry {

class PhysicsWorld;
class PhysicsWorldImpl;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    Vector3 Center() const { return m_center; }
    void SetCenter(const Vector3& center);

    // The collider's object, as a trigger callback reads it from `other`.
    const std::string& Tag() const { return GetGameObject().Tag(); }
    bool CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }
    int Layer() const { return GetGameObject().Layer(); }

    // Taking part in collisions now (enabled, object active, not being destroyed).
    bool IsInWorld() const;
    // False for a character controller whose detectCollisions is off: others pass through it.
    bool DetectsCollisions() const { return m_detectCollisions; }
    bool IsController() const { return m_isController; }
    // World position of the shape's centre.
    Vector3 WorldCenter() const;

    // Shape in world size for the given absolute lossy scale.
    virtual ColliderShape DescribeShape(const Vector3& absScale) const = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        f("enabled", m_enabledAtLoad);
        f("isTrigger", m_isTrigger);
        f("center", m_center);
    }

protected:
    Collider() = default;
    // Reports and repairs designer values out of range (called when the collider is created).
    virtual void ValidateFields() {}
    // The shape's size changed: the world rebuilds it at the next query.
    void ShapeChanged();
    PhysicsWorld* World() const { return m_world; }
    // Names the collider in log lines: "'Hero/Body' (CharacterController)".
    std::string Describe() const;

    bool m_enabledAtLoad = true;  // designer "enabled", applied when the collider is created
    bool m_isTrigger = false;
    Vector3 m_center{0.0f, 0.0f, 0.0f};
    bool m_detectCollisions = true;
    bool m_isController = false;

private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;

    PhysicsWorld* m_world = nullptr;  // set while the world holds a body for this collider
    int32_t m_slot = -1;              // the body's slot in the world
    bool m_inWorld = false;           // the body is in the collision world
};

}  // namespace ry
