// BenchGame: what a benchmark of the whole game sets up once per process, as the program does
// before its first scene: the console log quiet, the engine's and the game's components registered.
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/Game.h"

namespace bench {

inline void SetUpGame() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
    game::Game::Register();
}

}  // namespace bench
