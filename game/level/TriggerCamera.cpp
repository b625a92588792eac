/*
 * Hands this volume's zone to the player when the hero enters, and lets scene events switch the
 * object off.
 */
#include "game/level/TriggerCamera.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/Agent.h"
#include "game/player/Player.h"

namespace game {

TriggerCamera::TriggerCamera() {
    Invocable("Disable", &TriggerCamera::Disable);
}

void TriggerCamera::Disable() {
    GetGameObject().SetActive(false);
}

void TriggerCamera::OnTriggerEnter(ry::Collider& other) {
    Player* player = Player::Instance();
    const Agent* hero = player ? player->Agent() : nullptr;
    // Only the hero agent's own controller counts; any other collider returns before the box is
    // disabled, so it cannot use up a one-shot trigger.
    if (!hero || hero->Controller.Get() != &other)
        return;
    if (DisableAfterUse)
        if (ry::BoxCollider* box = GetComponent<ry::BoxCollider>())
            box->SetEnabled(false);
    player->currentGameZone = currentGameZone;
}

}  // namespace game
