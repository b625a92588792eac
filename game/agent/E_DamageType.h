// E_DamageType: how a hit arrived (the injury clip for Back differs from Front).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_DamageType : int32_t {
    Front = 0,
    Back = 1,
    BreakBlock = 2,
    InKnockdown = 3,
    Enviroment = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::E_DamageType, {game::E_DamageType::Front, "Front"}, {game::E_DamageType::Back, "Back"},
              {game::E_DamageType::BreakBlock, "BreakBlock"}, {game::E_DamageType::InKnockdown, "InKnockdown"},
              {game::E_DamageType::Enviroment, "Enviroment"});
