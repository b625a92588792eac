#include "game/enemies/ArrowManager.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/agent/Agent.h"

namespace game {

void ArrowManager::OnCreate() {
    MonoSingleton<ArrowManager>::OnCreate();
    arrowTemplate = ry::Resources::Load(kArrowTemplatePath);
}

ry::GameObject* ArrowManager::SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& /*dir*/,
                                         float /*speed*/, float /*damage*/) {
    if (!arrowTemplate) {
        if (!m_ReportedNoTemplate)
            ry::Log::Error(GetGameObject().Name() + ": ArrowManager has no arrow template '" +
                           std::string(kArrowTemplatePath) + "'; " + owner.GetGameObject().Name() +
                           " shoots no arrows");
        m_ReportedNoTemplate = true;
        return nullptr;
    }
    // FIXME: the flight data (dir, speed, damage) goes to the arrow's Arrow component (its Init) once
    // the projectiles module has it; until then the arrow is only placed.
    return ry::Instantiate(arrowTemplate, pos, owner.GetTransform().Rotation());
}

}  // namespace game
