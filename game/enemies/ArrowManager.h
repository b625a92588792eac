// ArrowManager: launches the bowmen's arrows. One instance per level (MonoSingleton); it loads the
// arrow template ("Prefabs/ProjectileArrow") when it is created. Each copy's Arrow component flies
// and hits on its own; the manager only counts launches and hits on the hero (for run summaries).
//
// The arrows come from a quiver of copies built when the manager is created (kQuiverSize of them,
// switched off): a launch takes a free one and switches it on, and an arrow that has gone comes
// back to the quiver switched off, so loosing arrows builds nothing mid-fight. More arrows in the
// air at once than the quiver holds are built then (said once in the log).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/MonoSingleton.h"

namespace ry {
class GameObject;
class Prefab;
}  // namespace ry

namespace game {

class Agent;
class Arrow;

class ArrowManager : public MonoSingleton<ArrowManager> {
public:
    static constexpr const char* kArrowTemplatePath = "Prefabs/ProjectileArrow";
    static constexpr int kQuiverSize = 12;  // arrows built ahead: a few bowmen's arrows in the air at once

    // Makes an arrow from the template at `pos`, turned as its owner faces, to fly along `dir` at
    // `speed` units per second and take `damage` health from the hero it hits. Returns the new
    // arrow, or null (an error is logged once) when there is no template or it has no Arrow.
    ry::GameObject* SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed, float damage);

    // An arrow that has gone (hit, or flown its lifetime) is switched off and waits for its next launch.
    void TakeBack(Arrow& arrow);
    int QuiverCount() const { return static_cast<int>(m_Quiver.size()); }  // arrows waiting
    int ArrowsMade() const { return m_Made; }

    int ArrowsLaunched() const { return m_Launched; }
    int ArrowHits() const { return m_Hits; }
    void CountHit() { ++m_Hits; }

    void OnCreate() override;
    const char* TypeName() const override { return "ArrowManager"; }

private:
    // A switched-off copy of the template, or null (and an error said once) when it cannot be made.
    Arrow* MakeArrow();

    const ry::Prefab* arrowTemplate = nullptr;
    std::vector<ry::Ref<Arrow>> m_Quiver;  // switched-off arrows, the next one last
    int m_Made = 0;
    bool m_ReportedQuiverEmpty = false;
    bool m_ReportedNoTemplate = false;
    bool m_ReportedNoArrow = false;
    int m_Launched = 0;
    int m_Hits = 0;
};

}  // namespace game
