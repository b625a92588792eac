// AnimStateCalls: the one place where the animation states reach the in-game HUD (MainPanelCtrl),
// the game camera (CameraBehaviour) and the combat effects (CombatEffectsManager). Each of them is
// a single instance that a scene may lack (a test scene, a level without a HUD); every call here
// finds the instance and does nothing when there is none, so the states never depend on it.
#pragma once

#include "engine/math/Math.h"
#include "game/effects/CacheData.h"

namespace ry {
class Transform;
}

namespace game {

class AnimStateCalls {
public:
    // ---- HUD ----
    static void SkillShowMessage(int comboIndex);
    static void ShowComboMessage(int count);
    static void ShowBloodPanel();

    // ---- camera ----
    // Slow motion and zoom of a critical or finishing strike: the time scale goes to timeScale over
    // timeScaleTime seconds, the field of view to fov over fovTime, and both come back
    // ("InterpolateScaleFovBack") after backAfter seconds.
    static void CameraSlowMotion(float timeScale, float timeScaleTime, float fov, float fovTime, float backAfter);
    // Re-places the camera at `position` looking at `lookAt` (after a teleport).
    static void CameraActivate(const ry::Vector3& position, const ry::Vector3& lookAt);

    // ---- combat effects, at a victim's position and forward ----
    static void PlayBloodEffect(const ry::Vector3& pos, const ry::Vector3& dir);
    static void PlayBloodBigEffect(const ry::Vector3& pos, const ry::Vector3& dir);
    static void PlayBlockHitEffect(const ry::Vector3& pos, const ry::Vector3& dir);
    static void PlayCriticalEffect(const ry::Vector3& pos, const ry::Vector3& dir);
    // The spinning blades of a whirl, attached to `parent`; empty when there is no effect to show.
    // The caller keeps the copy and gives it back with ReturnWhirlEffect.
    static CacheData PlayWhirlEffect(ry::Transform& parent);
    static void ReturnWhirlEffect(const CacheData& effect);
};

}  // namespace game
