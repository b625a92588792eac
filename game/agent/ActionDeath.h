// ActionDeath: die from Attacker's FromWeapon; DecapType records the critical kind of the killing hit.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_CriticalHitType.h"
#include "game/agent/E_DamageType.h"
#include "game/agent/E_WeaponType.h"

namespace game {

class Agent;

class ActionDeath : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_DEATH;
    ActionDeath() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    E_CriticalHitType DecapType = E_CriticalHitType::None;
    E_WeaponType FromWeapon = E_WeaponType::Katana;
    E_DamageType DamageType = E_DamageType::Front;
    ry::Vector3 Impuls{0.0f, 0.0f, 0.0f};
};

}  // namespace game
