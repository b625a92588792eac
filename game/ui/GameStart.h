// GameStart: what every game-start button of the front end does (start panel, training panel,
// chapter select): the button sound and the sub-menu sound, the button's log text, and 0.8 s later
// the game settings for the start and the scene. An empty scene name loads nothing and logs
// `instead` (the start panel's Continue).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/agent/GameType.h"

namespace game {

class GameStart {
public:
    static constexpr float kDelay = 0.8f;

    static void Begin(ry::Component& owner, const std::string& logText, GameType type, std::string scene,
                      std::string instead = {});

private:
    static ry::Routine AfterDelay(GameType type, std::string scene, std::string instead);
};

}  // namespace game
