/*
 * Builds and tears down an object's component list and keeps its active state in step with its
 * ancestors. A change of the own flag is combined with the parent's state and passed down the
 * tree, and the Runtime is told of each awake object whose effective state changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace ry {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : m_name(std::move(name)) {
    if (!transform)
        transform = std::make_unique<Transform>();
    // The transform takes slot 0 and is marked created here, since it does not pass through
    // Attach.
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    m_transform->m_created = true;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go first, in reverse order of addition, the transform last.
    while (m_components.size() > 1)
        m_components.pop_back();
    m_components.clear();
}

void GameObject::SetLayer(int layer) {
    m_layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    Transform* parent = m_transform->Parent();
    // A root has no parent to switch it off, so it counts as having an active one.
    RefreshActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now != m_activeInHierarchy) {
        // Stored before the Runtime is told, so code run from that call sees the new state.
        m_activeInHierarchy = now;
        if (m_awake && Runtime::HasCurrent() && !m_destroyQueued)
            Runtime::Current().ActivationChanged(*this, now);
    }
    for (Transform* child : m_transform->Children())
        child->GetGameObject().RefreshActiveInHierarchy(now);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t phaseMask, bool wake) {
    // The raw pointer stays valid after the move, even if OnCreate adds components and the vector
    // grows.
    Component* raw = c.get();
    raw->m_gameObject = this;
    raw->m_phases = phaseMask;
    m_components.push_back(std::move(c));
    Runtime& rt = Runtime::Current();
    rt.RegisterComponent(*raw);
    if (wake && m_awake && m_activeInHierarchy) {
        raw->m_created = true;
        raw->OnCreate();
        rt.ComponentEnabledChanged(*raw);
    }
}

}  // namespace ry
