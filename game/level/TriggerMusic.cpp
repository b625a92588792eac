/*
 * Lets scene events switch the volume's whole object off by calling Disable.
 */
#include "game/level/TriggerMusic.h"

#include "engine/core/GameObject.h"

namespace game {

TriggerMusic::TriggerMusic() {
    Invocable("Disable", &TriggerMusic::Disable);
}

void TriggerMusic::Disable() {
    GetGameObject().SetActive(false);
}

}  // namespace game
