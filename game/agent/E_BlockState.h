// E_BlockState: phase of a block; selects the block clip.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_BlockState : int32_t {
    None = -1,
    Start = 0,
    Loop = 1,
    End = 2,
    HitBlocked = 3,
    Failed = 4,
};

}  // namespace game

RY_ENUM_NAMES(game::E_BlockState, {game::E_BlockState::None, "None"}, {game::E_BlockState::Start, "Start"},
              {game::E_BlockState::Loop, "Loop"}, {game::E_BlockState::End, "End"},
              {game::E_BlockState::HitBlocked, "HitBlocked"}, {game::E_BlockState::Failed, "Failed"});
