#include "game/anim/AnimStateCalls.h"

#include "engine/core/Transform.h"
#include "game/camera/CameraBehaviour.h"
#include "game/effects/CombatEffectsManager.h"

namespace game {

void AnimStateCalls::CameraActivate(const ry::Vector3& position, const ry::Vector3& lookAt) {
    if (CameraBehaviour* camera = CameraBehaviour::Instance())
        camera->Activate(position, lookAt);
}

CacheData AnimStateCalls::PlayWhirlEffect(ry::Transform& parent) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        return effects->PlayWhirlEffect(parent);
    return CacheData();
}

void AnimStateCalls::ReturnWhirlEffect(const CacheData& effect) {
    // The manager may have gone before the whirl ends (the level is being unloaded).
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->ReturnWhirlEffect(effect);
}

}  // namespace game
