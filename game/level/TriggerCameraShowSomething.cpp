/*
 * Lets scene events call Disable by name, which switches off the whole object, not just this
 * component.
 */
#include "game/level/TriggerCameraShowSomething.h"

#include "engine/core/GameObject.h"

namespace game {

TriggerCameraShowSomething::TriggerCameraShowSomething() {
    Invocable("Disable", &TriggerCameraShowSomething::Disable);
}

void TriggerCameraShowSomething::Disable() {
    GetGameObject().SetActive(false);
}

}  // namespace game
