// ActionKnockdown: be knocked down by Attacker's FromWeapon for Time seconds.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_WeaponType.h"

namespace game {

class Agent;

class ActionKnockdown : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_KNOCKDOWN;
    ActionKnockdown() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    E_WeaponType FromWeapon = E_WeaponType::Katana;
    ry::Vector3 Impuls{0.0f, 0.0f, 0.0f};
    float Time = 0.0f;  // seconds
};

}  // namespace game
