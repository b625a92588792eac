// ActionIncommingAttack: an attack on its way: who attacks and when the hit lands.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"

namespace game {

class Agent;

class ActionIncommingAttack : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_INCOMMING_ATTACK;
    ActionIncommingAttack() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    float HitTime = 0.0f;  // seconds
};

}  // namespace game
