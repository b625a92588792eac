// ActionDamageBlocked: a hit met a block; BreakBlock says that it breaks the block.
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/ActionBase.h"
#include "game/agent/E_WeaponType.h"

namespace game {

class Agent;

class ActionDamageBlocked : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_DAMAGE_BLOCKED;
    ActionDamageBlocked() : ActionBase(kType) {}

    ry::Ref<Agent> Attacker;
    E_WeaponType AttackerWeapon = E_WeaponType::Katana;
    bool BreakBlock = false;

    void Reset() override { BreakBlock = false; }
};

}  // namespace game
