// E_GameDifficulty: type of the Difficulty field of enemy spawn points.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

enum class E_GameDifficulty : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

}  // namespace game

RY_ENUM_NAMES(game::E_GameDifficulty, {game::E_GameDifficulty::Easy, "Easy"},
              {game::E_GameDifficulty::Normal, "Normal"}, {game::E_GameDifficulty::Hard, "Hard"});
