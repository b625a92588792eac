// E_MoveType: direction of a move relative to the body; selects the move clip.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_MoveType : int32_t {
    None = 0,
    Forward = 1,
    Backward = 2,
    StrafeLeft = 3,
    StrafeRight = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::E_MoveType, {game::E_MoveType::None, "None"}, {game::E_MoveType::Forward, "Forward"},
              {game::E_MoveType::Backward, "Backward"}, {game::E_MoveType::StrafeLeft, "StrafeLeft"},
              {game::E_MoveType::StrafeRight, "StrafeRight"});
