// E_SwordLevelPrice: price of each sword level.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// The number is the price itself and not the level: Three is 1500 here, while E_SwordLevel::Three
// is 3. A level therefore cannot be cast to its price.
enum class E_SwordLevelPrice : int32_t {
    One = 0,
    Two = 1000,
    Three = 1500,
    Four = 2000,
    Five = 3000,
};

}  // namespace game

RY_ENUM_NAMES(game::E_SwordLevelPrice, {game::E_SwordLevelPrice::One, "One"}, {game::E_SwordLevelPrice::Two, "Two"},
              {game::E_SwordLevelPrice::Three, "Three"}, {game::E_SwordLevelPrice::Four, "Four"},
              {game::E_SwordLevelPrice::Five, "Five"});
