// E_RotationType: side of an in-place turn; selects the turn clip.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_RotationType : int32_t {
    Left = 0,
    Right = 1,
};

}  // namespace game

RY_ENUM_NAMES(game::E_RotationType, {game::E_RotationType::Left, "Left"}, {game::E_RotationType::Right, "Right"});
