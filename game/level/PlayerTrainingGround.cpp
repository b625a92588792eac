/*
 * Sets up a fight without a spawn: room for the targets is reserved at scene load, and the first
 * frame fills the zone and points the hero at it. Without a hero nothing is set up.
 */
#include "game/level/PlayerTrainingGround.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/agent/Agent.h"
#include "game/level/SpawnZone.h"
#include "game/player/Player.h"

namespace game {

void PlayerTrainingGround::OnSceneLoaded() {
    if (SpawnZone* zone = Zone.Get())
        zone->EnemiesAlive.reserve(zone->EnemiesAlive.size() + Targets.size());
}

void PlayerTrainingGround::OnStart() {
    Player* player = Player::Instance();
    if (!player) {
        ry::Log::Error(GetGameObject().Name() + ": PlayerTrainingGround finds no hero in the scene");
        return;
    }
    if (SpawnZone* zone = Zone.Get()) {
        for (const ry::Ref<Agent>& target : Targets) {
            // An empty entry is reported and skipped, so it never counts among the living.
            if (!target) {
                ry::Log::Error(GetGameObject().Name() + ": PlayerTrainingGround has an empty entry in Targets");
                continue;
            }
            zone->EnemiesAlive.push_back(target);
        }
        zone->State = SpawnZone::E_State::E_IN_PROGRESS;
        player->currentSpawnZone = Zone;
    } else {
        ry::Log::Error(GetGameObject().Name() + ": PlayerTrainingGround has no Zone");
    }
    // Independent of Zone: the game zone is set even when the spawn zone is missing.
    if (GameZone)
        player->currentGameZone = GameZone;
}

}  // namespace game
