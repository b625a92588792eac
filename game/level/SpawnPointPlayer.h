// SpawnPointPlayer: where the hero starts the level. On its first frame it moves the hero's
// transform (`player`, designer-set) to its own position.
#pragma once

#include "engine/core/Ref.h"
#include "game/level/SpawnPoint.h"

namespace game {

class SpawnPointPlayer : public SpawnPoint {
public:
    ry::Ref<ry::Transform> player;

    template <class F>
    void Fields(F& f) {
        SpawnPoint::Fields(f);
        f("player", player);
    }

    void OnStart() override;
    const char* TypeName() const override { return "SpawnPointPlayer"; }
};

}  // namespace game
