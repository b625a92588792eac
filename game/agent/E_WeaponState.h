// E_WeaponState: weapon readiness (BlackBoard.WeaponState); the animation-name queries take it.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_WeaponState : int32_t {
    NotInHands = 0,
    Ready = 1,
    Attacking = 2,
    Reloading = 3,
    Empty = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::E_WeaponState, {game::E_WeaponState::NotInHands, "NotInHands"},
              {game::E_WeaponState::Ready, "Ready"}, {game::E_WeaponState::Attacking, "Attacking"},
              {game::E_WeaponState::Reloading, "Reloading"}, {game::E_WeaponState::Empty, "Empty"});
