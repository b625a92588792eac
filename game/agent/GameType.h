// GameType: start choice passed by the front-end start buttons.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// GT_Continue and DT_Continue are different values, 0 and 4. GT_Easy is 1 while
// E_GameDifficulty::Easy is 0, so a difficulty cannot be had by casting this choice.
enum class GameType : int32_t {
    GT_Continue = 0,
    GT_Easy = 1,
    GT_Middle = 2,
    GT_Hard = 3,
    DT_Continue = 4,
    DT_NewGame = 5,
};

}  // namespace game

RY_ENUM_NAMES(game::GameType, {game::GameType::GT_Continue, "GT_Continue"}, {game::GameType::GT_Easy, "GT_Easy"},
              {game::GameType::GT_Middle, "GT_Middle"}, {game::GameType::GT_Hard, "GT_Hard"},
              {game::GameType::DT_Continue, "DT_Continue"}, {game::GameType::DT_NewGame, "DT_NewGame"});
