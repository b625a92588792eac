// ArrowManager: launches the bowmen's arrows. One instance per level (MonoSingleton); it loads the
// arrow template ("Prefabs/ProjectileArrow") when it is created.
//
// What is here: the launch the bow state asks for. The arrow's flight and its hit on the hero
// belong to the Arrow component, which comes with the projectiles module.
#pragma once

#include "engine/math/Math.h"
#include "game/agent/MonoSingleton.h"

namespace ry {
class GameObject;
class Prefab;
}  // namespace ry

namespace game {

class Agent;

class ArrowManager : public MonoSingleton<ArrowManager> {
public:
    static constexpr const char* kArrowTemplatePath = "Prefabs/ProjectileArrow";

    // Makes an arrow from the template at `pos`, turned as its owner faces, to fly along `dir` at
    // `speed` units per second and take `damage` health from the hero it hits. Returns the new
    // arrow, or null (an error is logged once) when there is no template.
    ry::GameObject* SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed, float damage);

    void OnCreate() override;
    const char* TypeName() const override { return "ArrowManager"; }

private:
    const ry::Prefab* arrowTemplate = nullptr;
    bool m_ReportedNoTemplate = false;
};

}  // namespace game
