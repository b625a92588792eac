// E_ComboLevelPrice: price of each combo level.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_ComboLevelPrice : int32_t {
    One = 0,
    Two = 1000,
    Three = 2000,
};

}  // namespace game

RY_ENUM_NAMES(game::E_ComboLevelPrice, {game::E_ComboLevelPrice::One, "One"}, {game::E_ComboLevelPrice::Two, "Two"},
              {game::E_ComboLevelPrice::Three, "Three"});
