// ComponentRegistry: component types by name, for the content loader. Each module registers its
// components once (engine modules in RegisterEngineComponents, the game in its own function):
//
//   ComponentRegistry::Register<BoxCollider>("BoxCollider");
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

namespace ry {

struct ComponentType {
    std::string name;
    bool isTransform = false;  // replaces the object's Transform (RectTransform)
    std::unique_ptr<Transform> (*createTransform)() = nullptr;
    Component* (*create)(GameObject& owner) = nullptr;  // added asleep
    void (*readFields)(Component& c, FieldReader& reader) = nullptr;
    bool (*isInstance)(const Component& c) = nullptr;
};

class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        ComponentType t;
        t.name = std::move(name);
        t.create = [](GameObject& owner) -> Component* { return owner.AddComponentAsleep<T>(); };
        t.readFields = [](Component& c, FieldReader& reader) {
            if constexpr (requires(T & x) { x.Fields(reader); })
                static_cast<T&>(c).Fields(reader);
        };
        t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        Add(std::move(t));
    }
    // A Transform type: an object whose components list it is built with this transform instead.
    template <class T>
    static void RegisterTransform(std::string name) {
        ComponentType t;
        t.name = std::move(name);
        t.isTransform = true;
        t.createTransform = []() -> std::unique_ptr<Transform> { return std::make_unique<T>(); };
        t.readFields = [](Component& c, FieldReader& reader) {
            if constexpr (requires(T & x) { x.Fields(reader); })
                static_cast<T&>(c).Fields(reader);
        };
        t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        Add(std::move(t));
    }
    static const ComponentType* Find(std::string_view name);
    // The most derived registered type of a component (for error messages and dumps).
    static const ComponentType* TypeOf(const Component& c);
    static std::vector<std::string> Names();

private:
    static void Add(ComponentType type);
};

// Registers the engine's own components (colliders, animation, audio, render, UI...); idempotent.
void RegisterEngineComponents();
// One per engine module, each in its module's folder.
void RegisterPhysicsComponents();
void RegisterAnimationComponents();
void RegisterRenderComponents();
void RegisterUiComponents();
void RegisterAudioComponents();
void RegisterInputComponents();
void RegisterServiceComponents();

}  // namespace ry
