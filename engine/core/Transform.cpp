/*
 * Keeps a tree of local poses and derives world poses from them on demand. Setters store local
 * values and mark the node and its descendants dirty; reading a world position, rotation or matrix
 * first recomputes the dirty chain above the node. World setters convert into the parent's space
 * and go through the local ones, so both paths share the same invalidation. The walks depend on
 * one invariant: below a dirty node everything is dirty, and above a clean node everything is
 * clean.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace ry {

void Transform::SetLocalPosition(const Vector3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    m_localRotation = Math::Normalize(q);
    MarkDirty();
}

void Transform::SetLocalRotationUnit(const Quaternion& q) {
    // Dot(q, q) is the squared length, so the tolerance applies to that and not to the length
    // itself.
    assert(std::fabs(Math::Dot(q, q) - 1.0f) < 1e-3f && "a unit quaternion");
    m_localRotation = q;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    m_localScale = s;
    MarkDirty();
}

namespace {
// Work lists of the two tree walks below. They walk with a list instead of recursing, so a chain
// of any depth cannot overflow the stack; the lists keep their room, so steady play allocates
// nothing here. One thread: the game's main thread.
std::vector<Transform*>& DirtyWalk() {
    static std::vector<Transform*> list;
    return list;
}
std::vector<const Transform*>& UpdateWalk() {
    static std::vector<const Transform*> list;
    return list;
}
}  // namespace

// The version rises and the observer is told even if the node was dirty already; only the walk
// over the descendants is skipped then.
void Transform::MarkDirty() {
    // A dirty node's descendants are dirty too, so the walk can stop there.
    BumpWorldVersion();
    if (m_dirty)
        return;
    m_dirty = true;
    if (m_children.empty())
        return;
    std::vector<Transform*>& walk = DirtyWalk();
    // The list is shared, and an observer called below may move another transform and re-enter
    // this function. Each run works only above its own base, so the entries of an outer run stay
    // untouched.
    const size_t base = walk.size();
    walk.insert(walk.end(), m_children.begin(), m_children.end());
    while (walk.size() > base) {
        Transform* t = walk.back();
        walk.pop_back();
        t->BumpWorldVersion();
        if (t->m_dirty)
            continue;
        t->m_dirty = true;
        walk.insert(walk.end(), t->m_children.begin(), t->m_children.end());
    }
}

// In a chain A/B/C where B moved, reading C pushes C and B, stops at the clean A, then computes B
// before C. ComputeWorld needs that order because it reads the parent's cached values.
void Transform::UpdateWorld() const {
    if (!m_dirty)
        return;
    // The dirty ancestors form a chain up from here (a clean node has clean ancestors): update
    // them top down.
    std::vector<const Transform*>& walk = UpdateWalk();
    const size_t base = walk.size();
    for (const Transform* t = this; t && t->m_dirty; t = t->m_parent)
        walk.push_back(t);
    while (walk.size() > base) {
        walk.back()->ComputeWorld();
        walk.pop_back();
    }
}

void Transform::ComputeWorld() const {
    // Applied right to left: scale, then rotation, then translation. With position x = 1, scale 2
    // and no rotation, the local point x = 3 lands at 2 * 3 + 1 = 7 in the parent.
    Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                    glm::scale(Matrix4(1.0f), m_localScale);
    if (m_parent) {
        m_localToWorld = m_parent->m_localToWorld * local;
        // Rotation is carried separately because scale in the matrix would distort one extracted
        // from it. Normalising keeps rounding errors from growing down a deep chain.
        m_worldRotation = Math::Normalize(m_parent->m_worldRotation * m_localRotation);
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

const Matrix4& Transform::LocalToWorld() const {
    UpdateWorld();
    return m_localToWorld;
}

uint32_t Transform::WorldVersion() const {
    return m_worldVersion;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(m_localToWorld[3]);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

// Multiplies the local scales up the chain, axis by axis, and ignores rotations between them: x
// scales 2 and 3 give 6. It uses no cached value, so no update is needed first.
Vector3 Transform::LossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s *= p->m_localScale;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (m_parent)
        SetLocalPosition(Vector3(glm::inverse(m_parent->LocalToWorld()) * Vector4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    if (m_parent)
        SetLocalRotation(Math::Inverse(m_parent->Rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 dir = worldPoint - Position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
    // it was.
    if (Math::SqrMagnitude(dir) < 1e-12f)
        return;
    SetRotation(Math::LookRotation(dir, up));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns the node about its own axes, not its parent's.
    SetLocalRotation(m_localRotation * Math::Euler(eulerDegrees));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(LocalToWorld()) * Vector4(world, 1.0f));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        return;  // would make a cycle
    // The world pose must be read before the links change; afterwards these calls would answer for
    // the new parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    // MarkDirty stops at a node that is already dirty. Starting from a lowered flag makes it go on
    // to the children, whose world values change with the new parent too.
    m_dirty = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis
        // where the parent's scale is 0 takes the world value, avoiding a division by zero.
        SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    // A node without a parent counts as having an active one.
    GetGameObject().RefreshActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!m_parent)
        return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index is a position in the list without this node: in [A, B, C], moving A to 2 gives [B,
    // C, A]. Larger values, such as the full size SetAsLastSibling passes, clamp to the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (!m_parent)
        return;
    SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

// A node counts as its own child here.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

// Goes down one level per path part, taking the first child of that name without trying later
// namesakes. Empty parts are skipped, so "Hips//Chest" equals "Hips/Chest", and an empty path
// returns this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* c : current->m_children)
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    // Depth first, children in order, with a list instead of recursion.
    std::vector<Transform*> walk(m_children.rbegin(), m_children.rend());
    while (!walk.empty()) {
        Transform* t = walk.back();
        walk.pop_back();
        if (t->GetGameObject().Name() == name)
            return t;
        // Children go in reversed so that the first one is at the back and is visited next. This
        // node's own name is never tested.
        walk.insert(walk.end(), t->m_children.rbegin(), t->m_children.rend());
    }
    return nullptr;
}

// The result begins with the root's own name, whereas Find starts matching at the children of the
// node it is called on.
std::string Transform::Path() const {
    std::string path = GetGameObject().Name();
    for (const Transform* p = m_parent; p; p = p->m_parent)
        path = p->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace ry
