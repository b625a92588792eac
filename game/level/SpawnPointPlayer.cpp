/*
 * Puts the hero at this point's position, leaving his rotation alone.
 */
#include "game/level/SpawnPointPlayer.h"

#include "engine/core/Transform.h"

namespace game {

void SpawnPointPlayer::OnStart() {
    if (ry::Transform* hero = player.Get())
        hero->SetPosition(GetTransform().Position());
}

}  // namespace game
