#include "game/anim/AnimStateCalls.h"

#include "engine/core/Transform.h"
#include "game/camera/CameraBehaviour.h"
#include "game/effects/CombatEffectsManager.h"
#include "game/player/MainPanelCtrl.h"

namespace game {

void AnimStateCalls::SkillShowMessage(int comboIndex) {
    if (MainPanelCtrl* hud = MainPanelCtrl::Instance())
        hud->SkillShowMessage(comboIndex);
}

void AnimStateCalls::ShowComboMessage(int count) {
    if (MainPanelCtrl* hud = MainPanelCtrl::Instance())
        hud->ShowComboMessage(count);
}

void AnimStateCalls::ShowBloodPanel() {
    if (MainPanelCtrl* hud = MainPanelCtrl::Instance())
        hud->ShowBloodPanel();
}

void AnimStateCalls::CameraSlowMotion(float timeScale, float timeScaleTime, float fov, float fovTime, float backAfter) {
    CameraBehaviour* camera = CameraBehaviour::Instance();
    if (!camera)
        return;
    camera->InterpolateTimeScale(timeScale, timeScaleTime);
    camera->InterpolateFov(fov, fovTime);
    camera->Invoke("InterpolateScaleFovBack", backAfter);
}

void AnimStateCalls::CameraActivate(const ry::Vector3& position, const ry::Vector3& lookAt) {
    if (CameraBehaviour* camera = CameraBehaviour::Instance())
        camera->Activate(position, lookAt);
}

void AnimStateCalls::PlayBloodEffect(const ry::Vector3& pos, const ry::Vector3& dir) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->PlayBloodEffect(pos, dir);
}

void AnimStateCalls::PlayBloodBigEffect(const ry::Vector3& pos, const ry::Vector3& dir) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->PlayBloodBigEffect(pos, dir);
}

void AnimStateCalls::PlayBlockHitEffect(const ry::Vector3& pos, const ry::Vector3& dir) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->PlayBlockHitEffect(pos, dir);
}

void AnimStateCalls::PlayCriticalEffect(const ry::Vector3& pos, const ry::Vector3& dir) {
    if (CombatEffectsManager* effects = CombatEffectsManager::Instance())
        effects->PlayCriticalEffect(pos, dir);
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
