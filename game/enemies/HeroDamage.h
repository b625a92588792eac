// HeroDamage: how an arrow or a hazard hurts the hero. All of them do it the same way: an injury
// action for the hero's animation component (pushed along `impuls`), the hit counter back to 0
// (the HUD is told) and a fixed loss of health. They do not test for death: the hero's own frame
// turns a health of 0 or less into its death.
#pragma once

#include "engine/math/Math.h"

namespace game {

class Agent;

class HeroDamage {
public:
    // Hurts the hero of the level (nothing when there is none). Returns the hero's agent hurt.
    static Agent* Hurt(const ry::Vector3& impuls, float damage);
};

}  // namespace game
