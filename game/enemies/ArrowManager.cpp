#include "game/enemies/ArrowManager.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/agent/Agent.h"
#include "game/combat/CombatEvents.h"
#include "game/enemies/Arrow.h"

namespace game {

void ArrowManager::OnCreate() {
    MonoSingleton<ArrowManager>::OnCreate();
    arrowTemplate = ry::Resources::Load(kArrowTemplatePath);
    // The bowmen's strikes loose arrows; the manager in force makes them.
    CombatEvents::ArrowLoosed.Connect(this, [this](const ArrowLoosedEvent& e) {
        if (Instance() == this && e.Shooter)
            SpawnArrow(*e.Shooter, e.From, e.Direction, e.Speed, e.Damage);
    });
}

ry::GameObject* ArrowManager::SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed,
                                         float damage) {
    if (!arrowTemplate) {
        if (!m_ReportedNoTemplate)
            ry::Log::Error(GetGameObject().Name() + ": ArrowManager has no arrow template '" +
                           std::string(kArrowTemplatePath) + "'; " + owner.GetGameObject().Name() +
                           " shoots no arrows");
        m_ReportedNoTemplate = true;
        return nullptr;
    }
    ry::GameObject* copy = ry::Instantiate(arrowTemplate, pos, owner.GetTransform().Rotation());
    Arrow* arrow = copy ? copy->GetComponent<Arrow>() : nullptr;
    if (!arrow) {
        if (!m_ReportedNoArrow)
            ry::Log::Error(GetGameObject().Name() + ": the arrow template '" + std::string(kArrowTemplatePath) +
                           "' has no Arrow component; its copies do not fly");
        m_ReportedNoArrow = true;
        if (copy)
            ry::Destroy(copy);
        return nullptr;
    }
    arrow->Init(owner, pos, dir, speed, damage);
    ++m_Launched;
    return copy;
}

}  // namespace game
