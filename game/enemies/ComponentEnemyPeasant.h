// ComponentEnemyPeasant: the peasant's brain. It never blocks; while chasing it draws its weapon
// state and its gait (walk or run) anew every frame, and it goes back to watching as soon as a
// strike ends. Its sight and rest are all designer-set (no values in code).
#pragma once

#include "game/enemies/EnemyBrain.h"

namespace game {

class ComponentEnemyPeasant : public EnemyBrain {
public:
    ComponentEnemyPeasant() : EnemyBrain(MakeTraits()) {}

    const char* TypeName() const override { return "ComponentEnemyPeasant"; }

private:
    static Traits MakeTraits() {
        Traits t;
        t.canBlock = Traits::Block::Clear;
        t.randomChase = true;
        t.afterStrike = E_CurrentStatus::E_Idle;
        t.restsInBlock = false;
        return t;
    }
};

}  // namespace game
