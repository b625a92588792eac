// ComponentEnemyArcher: the bowman's brain. It starts at full health, never blocks, wanders after
// the hero like the peasant and shoots whenever the hero is in view and within WeaponRange + 0.2,
// unless it is only watching or already shooting (so it also shoots while hurt). Its machine maps
// the attack action to the bow state, which looses the arrow.
#pragma once

#include "game/enemies/EnemyBrain.h"

namespace game {

class ComponentEnemyArcher : public EnemyBrain {
public:
    ComponentEnemyArcher() : EnemyBrain(MakeTraits()) { injuryTime = 0.5f; }

    void StopMove(bool /*stop*/) {}

    const char* TypeName() const override { return "ComponentEnemyArcher"; }

private:
    static Traits MakeTraits() {
        Traits t;
        t.canBlock = Traits::Block::Clear;
        t.fullHealthOnCreate = true;
        t.randomChase = true;
        t.strikesWhileResting = true;
        t.strikeResetsAlert = true;
        t.afterStrike = E_CurrentStatus::E_Idle;
        t.restsInBlock = false;
        return t;
    }
};

}  // namespace game
