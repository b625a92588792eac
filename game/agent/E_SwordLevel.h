// E_SwordLevel: sword level of the hero's combos (Max is an alias of Five).
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_SwordLevel : int32_t {
    One = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Max = 5,
};

}  // namespace game

RY_ENUM_NAMES(game::E_SwordLevel, {game::E_SwordLevel::One, "One"}, {game::E_SwordLevel::Two, "Two"},
              {game::E_SwordLevel::Three, "Three"}, {game::E_SwordLevel::Four, "Four"},
              {game::E_SwordLevel::Five, "Five"}, {game::E_SwordLevel::Max, "Max"});
