// GameController: the level's scene changer (one per level scene, a MonoSingleton). A LoadNextLevel
// trigger records the scene to go to; NextLevel loads it six seconds later, without a fade.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/agent/MonoSingleton.h"

namespace game {

class GameController : public MonoSingleton<GameController> {
public:
    GameController();

    std::string currentLevel;  // scene to load next

    template <class F>
    void Fields(F& f) {
        f("currentLevel", currentLevel);
    }

    void SetCurrentLevel(const std::string& nextLevel) { currentLevel = nextLevel; }
    // Starts NextLevel: the scene named currentLevel loads 6 s later. Every call starts one more.
    void LoadToNextLevel();

    const char* TypeName() const override { return "GameController"; }

private:
    ry::Routine NextLevel();
};

}  // namespace game
