// GameDate: where a game started from the front end would load its settings for the chosen start
// (GameType). No setting depends on the start yet, so loading does nothing.
#pragma once

#include "game/agent/GameType.h"

namespace game {

class GameDate {
public:
    static void LoadGamePropsOnXML(GameType type);
};

}  // namespace game
