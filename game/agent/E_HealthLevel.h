// E_HealthLevel: health upgrade level (Max is an alias of Three).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_HealthLevel : int32_t {
    One = 1,
    Two = 2,
    Three = 3,
    Max = 3,
};

}  // namespace game

RY_ENUM_NAMES(game::E_HealthLevel, {game::E_HealthLevel::One, "One"}, {game::E_HealthLevel::Two, "Two"},
              {game::E_HealthLevel::Three, "Three"}, {game::E_HealthLevel::Max, "Max"});
