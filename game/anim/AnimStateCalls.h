// AnimStateCalls: the one place where the animation states reach the game camera (CameraBehaviour)
// and the combat effects (CombatEffectsManager) for what is not a combat result (the whirl's blades
// they hold and give back, the camera re-placed after a teleport; results go out as CombatEvents). Each of them is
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
    // ---- camera ----
    // Re-places the camera at `position` looking at `lookAt` (after a teleport).
    static void CameraActivate(const ry::Vector3& position, const ry::Vector3& lookAt);

    // ---- combat effects ----
    // The spinning blades of a whirl, attached to `parent`; empty when there is no effect to show.
    // The caller keeps the copy and gives it back with ReturnWhirlEffect.
    static CacheData PlayWhirlEffect(ry::Transform& parent);
    static void ReturnWhirlEffect(const CacheData& effect);
};

}  // namespace game
