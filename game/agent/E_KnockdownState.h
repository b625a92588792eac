// E_KnockdownState: phase of a knockdown; selects the knockdown clip.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_KnockdownState : int32_t {
    None = -1,
    Down = 0,
    Loop = 1,
    Up = 2,
    Fatality = 3,
};

}  // namespace game

RY_ENUM_NAMES(game::E_KnockdownState, {game::E_KnockdownState::None, "None"}, {game::E_KnockdownState::Down, "Down"},
              {game::E_KnockdownState::Loop, "Loop"}, {game::E_KnockdownState::Up, "Up"},
              {game::E_KnockdownState::Fatality, "Fatality"});
