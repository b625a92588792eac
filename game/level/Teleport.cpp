#include "game/level/Teleport.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

namespace game {

void Teleport::OnTriggerEnter(ry::Collider& other) {
    if (Player* player = other.GetGameObject().GetComponent<Player>())
        player->Teleport(this);
}

}  // namespace game
