// E_DeadBodyType: kind of severed body; vocabulary only.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_DeadBodyType : int32_t {
    // Lies outside the range 0 to 4, so the five real kinds can index an array directly, but None
    // must be ruled out first.
    None = -1,
    Legs = 0,
    Beheaded = 1,
    HalfBody = 2,
    SliceFrontBack = 3,
    SliceLeftRight = 4,
    // One past the last kind; a new kind goes before it and Max moves up.
    Max = 5,
};

}  // namespace game

RY_ENUM_NAMES(game::E_DeadBodyType, {game::E_DeadBodyType::None, "None"}, {game::E_DeadBodyType::Legs, "Legs"},
              {game::E_DeadBodyType::Beheaded, "Beheaded"}, {game::E_DeadBodyType::HalfBody, "HalfBody"},
              {game::E_DeadBodyType::SliceFrontBack, "SliceFrontBack"},
              {game::E_DeadBodyType::SliceLeftRight, "SliceLeftRight"}, {game::E_DeadBodyType::Max, "Max"});
