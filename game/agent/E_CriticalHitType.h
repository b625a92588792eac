// E_CriticalHitType: critical kind of an attack move (None: never critical) and of a death.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_CriticalHitType : int32_t {
    None = 0,
    Vertical = 1,
    Horizontal = 2,
};

}  // namespace game

RY_ENUM_NAMES(game::E_CriticalHitType, {game::E_CriticalHitType::None, "None"},
              {game::E_CriticalHitType::Vertical, "Vertical"}, {game::E_CriticalHitType::Horizontal, "Horizontal"});
