// E_ComboLevel: combo level of a step of the hero's combos (Max is an alias of Three).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_ComboLevel : int32_t {
    One = 1,
    Two = 2,
    Three = 3,
    Max = 3,
};

}  // namespace game

RY_ENUM_NAMES(game::E_ComboLevel, {game::E_ComboLevel::One, "One"}, {game::E_ComboLevel::Two, "Two"},
              {game::E_ComboLevel::Three, "Three"}, {game::E_ComboLevel::Max, "Max"});
