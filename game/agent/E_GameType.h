// E_GameType: vocabulary only, no game logic switches on it.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// Zero is a real choice, so a value-initialised variable means SinglePlayer and not "unset".
// SaleScreen is 5 here but 3 in E_GameState, so a cast between the two enums changes the meaning.
enum class E_GameType : int32_t {
    SinglePlayer = 0,
    ChapterOnly = 1,
    Survival = 2,
    FirstTimeTutorial = 3,
    Tutorial = 4,
    SaleScreen = 5,
};

}  // namespace game

RY_ENUM_NAMES(game::E_GameType, {game::E_GameType::SinglePlayer, "SinglePlayer"},
              {game::E_GameType::ChapterOnly, "ChapterOnly"}, {game::E_GameType::Survival, "Survival"},
              {game::E_GameType::FirstTimeTutorial, "FirstTimeTutorial"}, {game::E_GameType::Tutorial, "Tutorial"},
              {game::E_GameType::SaleScreen, "SaleScreen"});
