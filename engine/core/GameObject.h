// GameObject: a named node of a scene with a tag, a layer, an active flag, its Transform and its
// components. Objects are created through the Runtime (CreateGameObject, Instantiate, the content
// loader) and owned by it; Destroy queues them for the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace ry {

class Scene;

// Finds the overridden hooks at compile time. An inherited hook keeps the type void
// (Component::*)(), while an override in T or a class between gives that class's member pointer
// type. Overriding OnUpdate and OnAfterUpdate gives 1 | 4 = 5.
template <class T>
constexpr uint8_t PhaseMaskOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
        mask |= PhaseBit(FramePhase::Update);
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= PhaseBit(FramePhase::PhysicsStep);
    if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>)
        mask |= PhaseBit(FramePhase::AfterUpdate);
    return mask;
}

class GameObject : public Object {
public:
    // Use Runtime::CreateGameObject; a transform of a derived type (RectTransform) may be given.
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    Scene* GetScene() const { return m_scene; }
    // True from the moment destruction is queued, while the object itself may still exist.
    bool IsDestroyed() const { return m_destroyQueued; }

    // The object owns the new component and the returned pointer only borrows it. On an awake,
    // active object OnCreate has already run by the time this returns, so fields set afterwards
    // come too late for it.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        T* c = new T();
        Attach(std::unique_ptr<Component>(c), PhaseMaskOf<T>(), true);
        return c;
    }
    // Adds without running OnCreate/OnEnable yet (the content loader wakes the tree up once its
    // fields and references are in place).
    template <class T>
    T* AddComponentAsleep() {
        T* c = new T();
        Attach(std::unique_ptr<Component>(c), PhaseMaskOf<T>(), false);
        return c;
    }
    // For callers that hold only a Component pointer: the type is no longer known here, so they
    // must pass the phase mask that PhaseMaskOf would have given.
    Component* AttachComponent(std::unique_ptr<Component> c, uint8_t phaseMask, bool wake) {
        Component* raw = c.get();
        Attach(std::move(c), phaseMask, wake);
        return raw;
    }

    // Returns the first match in order of addition, the transform being first. The cast also
    // accepts types derived from T, and components marked destroyed are skipped although they are
    // still in the list.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (T* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, which lets the tree search below gather many objects
    // into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (T* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // Searches depth first, this object before its children, so a match deep under the first child
    // wins over one on the second child itself.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || m_activeInHierarchy)
            if (T* t = GetComponent<T>())
                return t;
        for (Transform* child : m_transform->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        // Skips the whole subtree, which loses nothing: below an inactive object no descendant is
        // active in the hierarchy.
        if (!includeInactive && !m_activeInHierarchy)
            return;
        GetComponents<T>(out);
        for (Transform* child : m_transform->Children())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not at its parent, and does not look at the active flags. Null when
    // the root is passed without a match.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = m_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, uint8_t phaseMask, bool wake);
    void RefreshActiveInHierarchy(bool parentActive);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // Cached result of the parent's state and m_activeSelf; RefreshActiveInHierarchy must run
    // after either changes, or this and the descendants go stale.
    bool m_activeInHierarchy = true;
    bool m_destroyQueued = false;
    bool m_awake = false;  // components have been woken (OnCreate may still wait for activation)
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;  // also m_components[0]
    // Owns the components. Slot 0 stays the transform until the destructor, which relies on that
    // to destroy it last.
    std::vector<std::unique_ptr<Component>> m_components;
    int32_t m_runtimeIndex = -1;
};

// Defined here rather than in Component.h, where GameObject is only declared and its members
// cannot be used.
template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace ry
