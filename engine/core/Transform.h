// Transform: position, rotation and scale of a GameObject, its parent and ordered children.
// World values are cached and recomputed lazily when this node or an ancestor changed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformObserver.h"
#include "engine/math/Math.h"

namespace ry {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    Vector3 LocalPosition() const { return m_localPosition; }
    Quaternion LocalRotation() const { return m_localRotation; }
    Vector3 LocalScale() const { return m_localScale; }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(m_localRotation); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    // For a rotation the caller has normalised already (the animation pose): kept as it is.
    void SetLocalRotationUnit(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Math::Forward(); }
    Vector3 Right() const { return Rotation() * Math::Right(); }
    Vector3 Up() const { return Rotation() * Math::Up(); }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vector3& eulerDegrees);  // in local space, as a designer rotates it

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Math::Inverse(Rotation()) * world; }
    const Matrix4& LocalToWorld() const;

    Transform* Parent() const { return m_parent; }
    Transform& Root();
    // Re-parents this node; with worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    // Room for `count` children, so adopting that many later does not grow the list.
    void ReserveChildren(int count) { m_children.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    int ChildCapacity() const { return static_cast<int>(m_children.capacity()); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by its name among the children, or by a slash path ("Hips/Chest/ArmR").
    Transform* Find(std::string_view nameOrPath) const;
    // Depth-first search of all descendants by name.
    Transform* FindDeep(std::string_view name) const;
    std::string Path() const;  // slash path from the root

    // Incremented whenever the world pose of this node may have changed (renderers, colliders).
    uint32_t WorldVersion() const;
    // The one observer told of every such change, with its tag (null: none). The collision world
    // watches the transforms of its bodies this way, so a query updates only the bodies that moved.
    void SetObserver(TransformObserver* observer, int32_t tag) {
        m_observer = observer;
        m_observerTag = tag;
    }
    TransformObserver* Observer() const { return m_observer; }
    int32_t ObserverTag() const { return m_observerTag; }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void BumpWorldVersion() {
        ++m_worldVersion;
        if (m_observer)
            m_observer->WorldPoseChanged(m_observerTag);
    }
    void UpdateWorld() const;
    void ComputeWorld() const;  // this node only; its parent is up to date

    Vector3 m_localPosition{0.0f, 0.0f, 0.0f};
    Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable bool m_dirty = true;
    mutable Matrix4 m_localToWorld{1.0f};
    mutable Quaternion m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint32_t m_worldVersion = 1;
    TransformObserver* m_observer = nullptr;
    int32_t m_observerTag = -1;
};

}  // namespace ry
