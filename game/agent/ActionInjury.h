// ActionInjury: get hurt by Attacker's FromWeapon, hit from DamageType, pushed by Impuls.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_DamageType.h"
#include "game/agent/E_WeaponType.h"

namespace game {

class Agent;

class ActionInjury : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_INJURY;
    ActionInjury() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    E_WeaponType FromWeapon = E_WeaponType::Katana;
    E_DamageType DamageType = E_DamageType::Front;
    ry::Vector3 Impuls{0.0f, 0.0f, 0.0f};
};

}  // namespace game
