// ArrowManager: launches the bowmen's arrows. One instance per level (MonoSingleton); it loads the
// arrow template ("Prefabs/ProjectileArrow") when it is created. Each copy's Arrow component flies
// and hits on its own; the manager only counts launches and hits on the hero (for run summaries).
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
    // arrow, or null (an error is logged once) when there is no template or it has no Arrow.
    ry::GameObject* SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed, float damage);

    int ArrowsLaunched() const { return m_Launched; }
    int ArrowHits() const { return m_Hits; }
    void CountHit() { ++m_Hits; }

    void OnCreate() override;
    const char* TypeName() const override { return "ArrowManager"; }

private:
    const ry::Prefab* arrowTemplate = nullptr;
    bool m_ReportedNoTemplate = false;
    bool m_ReportedNoArrow = false;
    int m_Launched = 0;
    int m_Hits = 0;
};

}  // namespace game
