/*
 * Keeps the lists of switched-on render objects and picks the main camera and light from them.
 * Mesh renderers and particle systems store their own list position, so they leave without a
 * search, at the cost of list order. Cameras and lights are searched for linearly and keep their
 * order, because the main one is chosen by it. The lists hold plain pointers and own nothing, so
 * an object has to be removed before it is destroyed.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace ry {
namespace {

// Unordered lists: removal moves the last entry into the gap (its index moves with it).
// `slot` reads an item's index field.
template <class T, class Slot>
void AddUnordered(std::vector<T*>& list, T& item, Slot slot) {
    // An index of zero or more means the item is already listed, so adding it twice has no effect.
    if (slot(item) >= 0)
        return;
    slot(item) = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T, class Slot>
void RemoveUnordered(std::vector<T*>& list, T& item, Slot slot) {
    const int index = slot(item);
    // The last test checks that the slot really holds this item, so a wrong index cannot push out
    // another entry.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != &item)
        return;
    // With [A, B, C], removing A puts C in slot 0, sets C's index to 0 and leaves [C, B].
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    slot(*last) = index;
    list.pop_back();
    // Has to come after the index of the moved entry is written: when the item is itself the last
    // entry, both writes hit the same field and -1 must win.
    slot(item) = -1;
}

// Ordered lists (cameras, lights: the first one switched on wins, so order matters).
template <class T>
void AddOrdered(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

template <class T>
void RemoveOrdered(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

void RenderRegistry::AddMeshRenderer(MeshRenderer& r) {
    AddUnordered(m_meshRenderers, r, [](MeshRenderer& m) -> int& { return m.m_registryIndex; });
}
void RenderRegistry::RemoveMeshRenderer(MeshRenderer& r) {
    RemoveUnordered(m_meshRenderers, r, [](MeshRenderer& m) -> int& { return m.m_registryIndex; });
}
void RenderRegistry::AddParticleSystem(ParticleSystem& p) {
    AddUnordered(m_particleSystems, p, [](ParticleSystem& s) -> int& { return s.m_registryIndex; });
}
void RenderRegistry::RemoveParticleSystem(ParticleSystem& p) {
    RemoveUnordered(m_particleSystems, p, [](ParticleSystem& s) -> int& { return s.m_registryIndex; });
}
void RenderRegistry::AddCamera(Camera& c) {
    AddOrdered(m_cameras, c);
}
void RenderRegistry::RemoveCamera(Camera& c) {
    RemoveOrdered(m_cameras, c);
}
void RenderRegistry::AddLight(Light& l) {
    AddOrdered(m_lights, l);
}
void RenderRegistry::RemoveLight(Light& l) {
    RemoveOrdered(m_lights, l);
}

Camera* RenderRegistry::MainCamera() const {
    for (Camera* c : m_cameras)
        if (c->GetGameObject().CompareTag("MainCamera"))
            return c;
    return m_cameras.empty() ? nullptr : m_cameras.front();
}

Light* RenderRegistry::MainLight() const {
    return m_lights.empty() ? nullptr : m_lights.front();
}

}  // namespace ry
