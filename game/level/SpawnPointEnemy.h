// SpawnPointEnemy: where a spawn zone releases an enemy; EnemyType is the kind released here when
// the zone has no rounds.
#pragma once

#include "game/agent/E_EnemyType.h"
#include "game/agent/E_GameDifficulty.h"
#include "game/level/SpawnPoint.h"

namespace game {

class SpawnPointEnemy : public SpawnPoint {
public:
    E_EnemyType EnemyType = E_EnemyType::None;
    E_GameDifficulty Difficulty = E_GameDifficulty::Easy;  // nothing reads it

    template <class F>
    void Fields(F& f) {
        SpawnPoint::Fields(f);
        f("EnemyType", EnemyType);
        f("Difficulty", Difficulty);
    }

    const char* TypeName() const override { return "SpawnPointEnemy"; }
};

}  // namespace game
