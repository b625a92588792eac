// E_EventTypes: value kind of the world-state key E_EVENT (only None is ever written).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_EventTypes : int32_t {
    // Zero means no event here, so a zeroed value is harmlessly None; in E_EnemyType zero is
    // already a real kind.
    None = 0,
    EnemyStep = 1,
    EnemySee = 2,
    EnemyLost = 3,
    Hit = 4,
    Died = 5,
    ImInPain = 6,
    HitBlocked = 7,
    Knockdown = 8,
    // There is no Max entry, so a loop or table over the events has to take its size of 10 from
    // this last value plus one.
    FriendInjured = 9,
};

}  // namespace game

RY_ENUM_NAMES(game::E_EventTypes, {game::E_EventTypes::None, "None"}, {game::E_EventTypes::EnemyStep, "EnemyStep"},
              {game::E_EventTypes::EnemySee, "EnemySee"}, {game::E_EventTypes::EnemyLost, "EnemyLost"},
              {game::E_EventTypes::Hit, "Hit"}, {game::E_EventTypes::Died, "Died"},
              {game::E_EventTypes::ImInPain, "ImInPain"}, {game::E_EventTypes::HitBlocked, "HitBlocked"},
              {game::E_EventTypes::Knockdown, "Knockdown"}, {game::E_EventTypes::FriendInjured, "FriendInjured"});
