// E_GameState: vocabulary only, no game logic switches on it.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"

namespace game {

// The numbers run from 0 to 5 without a gap, and a value-initialised variable of this type reads
// as MainMenu, because that state is the one at 0.
enum class E_GameState : int32_t {
    MainMenu = 0,
    IngameMenu = 1,
    Game = 2,
    SaleScreen = 3,
    Tutorial = 4,
    Shop = 5,
};

}  // namespace game

// The table is written by hand, so a new state needs its own pair here.
RY_ENUM_NAMES(game::E_GameState, {game::E_GameState::MainMenu, "MainMenu"},
              {game::E_GameState::IngameMenu, "IngameMenu"}, {game::E_GameState::Game, "Game"},
              {game::E_GameState::SaleScreen, "SaleScreen"}, {game::E_GameState::Tutorial, "Tutorial"},
              {game::E_GameState::Shop, "Shop"});
