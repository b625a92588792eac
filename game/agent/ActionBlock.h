// ActionBlock: block against Attacker's FromWeapon for Time seconds.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_WeaponType.h"

namespace game {

class Agent;

class ActionBlock : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_BLOCK;
    ActionBlock() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    E_WeaponType FromWeapon = E_WeaponType::Katana;
    float Time = 0.0f;  // seconds
};

}  // namespace game
