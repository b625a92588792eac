// E_HealtLevelPrice: price of each health level (the name is spelled so in the saved data and menus).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_HealtLevelPrice : int32_t {
    One = 0,
    Two = 1500,
    Three = 3000,
};

}  // namespace game

RY_ENUM_NAMES(game::E_HealtLevelPrice, {game::E_HealtLevelPrice::One, "One"}, {game::E_HealtLevelPrice::Two, "Two"},
              {game::E_HealtLevelPrice::Three, "Three"});
