/*
 * Keeps one process-wide list of component types, which the content loader searches by name or by
 * instance. Registering a name again replaces its entry, so running a registration twice leaves
 * one entry per name. Lookups hand out pointers into the list, so finish registering before
 * keeping one: adding a type may move the entries.
 */
#include "engine/content/ComponentRegistry.h"

#include <algorithm>

namespace ry {
namespace {
// Built on the first call, so registration also works from static initializers.
std::vector<ComponentType>& Types() {
    static std::vector<ComponentType> types;
    return types;
}
}  // namespace

void ComponentRegistry::Add(ComponentType type) {
    auto& types = Types();
    for (auto& t : types)
        if (t.name == type.name) {
            t = std::move(type);
            return;
        }
    types.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    for (const auto& t : Types())
        if (t.name == name)
            return &t;
    return nullptr;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& c) {
    // The most derived match: a type whose instances are also instances of every other match.
    const ComponentType* best = nullptr;
    for (const auto& t : Types()) {
        if (t.isTransform && !dynamic_cast<const Transform*>(&c))
            continue;
        if (!t.isInstance(c))
            continue;
        // The first match stands unless a later match carries the component's own TypeName.
        if (!best) {
            best = &t;
            continue;
        }
        // Prefer the type registered by the component itself.
        if (c.TypeName()[0] != '\0' && t.name == c.TypeName())
            best = &t;
    }
    return best;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& t : Types())
        names.push_back(t.name);
    std::sort(names.begin(), names.end());
    return names;
}

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterAnimationComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterInputComponents();
    RegisterServiceComponents();
}

}  // namespace ry
