// ComponentEnemySowrdman: the swordsman's brain. It may block (canBlock is set when it is
// created), sprints after the hero with its sword ready, and rests injuryTime after every strike.
#pragma once

#include "game/enemies/EnemyBrain.h"

namespace game {

class ComponentEnemySowrdman : public EnemyBrain {
public:
    ComponentEnemySowrdman() : EnemyBrain(Traits{}) {
        EyeRange = 6.0f;
        FieldOfView = 120.0f;
        injuryTime = 0.3f;
    }

    const char* TypeName() const override { return "ComponentEnemySowrdman"; }
};

}  // namespace game
