// E_CurrentStatus: coarse status of a character (Agent.Status) that the enemy brains run on.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_CurrentStatus : int32_t {
    E_Idle = 0,
    E_Alert = 1,
    E_Move = 2,
    E_Block = 3,
    E_Attack = 4,
    E_Injury = 5,
    E_Death = 6,
};

}  // namespace game

RY_ENUM_NAMES(game::E_CurrentStatus, {game::E_CurrentStatus::E_Idle, "E_Idle"},
              {game::E_CurrentStatus::E_Alert, "E_Alert"}, {game::E_CurrentStatus::E_Move, "E_Move"},
              {game::E_CurrentStatus::E_Block, "E_Block"}, {game::E_CurrentStatus::E_Attack, "E_Attack"},
              {game::E_CurrentStatus::E_Injury, "E_Injury"}, {game::E_CurrentStatus::E_Death, "E_Death"});
