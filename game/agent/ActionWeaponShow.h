// ActionWeaponShow: draw (Show true) or put away the weapon.
#pragma once

#include "game/agent/ActionBase.h"

namespace game {

class ActionWeaponShow : public ActionBase {
public:
    static constexpr ActionFactory::E_Type kType = ActionFactory::E_Type::E_WEAPON_SHOW;
    ActionWeaponShow() : ActionBase(kType) {}

    bool Show = true;
};

}  // namespace game
