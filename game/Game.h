// Game: the one face the program sees of the game. The program registers the game's components
// before it loads a scene, installs the bot when asked, and reads the end of a run for its summary;
// everything else of the game stays behind this header.
//
//   game::Game::Register();                    // once, before any scene loads
//   game::Game::InstallBot(rt);                // --bot, after the first scene is loaded
//   const game::RunSummary s = game::Game::Summarize(rt, withBot);
#pragma once

#include "engine/math/Math.h"
#include "game/bot/BotSummary.h"

namespace ry {
class Runtime;
}

namespace game {

// The end of a run, read after its last frame.
struct RunSummary {
    bool botRan = false;
    BotSummary bot;  // what the bot saw (a frame older than the rest); filled when botRan

    bool heroFound = false;  // a hero was in the scene at the end
    ry::Vector3 heroPosition{0.0f, 0.0f, 0.0f};
    float heroHealth = 0.0f;
    float heroMaxHealth = 0.0f;

    bool hasCoins = false;  // a coin manager was there to ask
    int coins = 0;

    int heroStrikes = 0;  // strikes the hero has started in this scene, all moves together
};

class Game {
public:
    // Registers every game component type with the content loader and hands the hero's button
    // table to the input layer.
    static void Register();
    // The player's saved settings to the sound mix and the window (after the window opens).
    static void ApplySettings();
    // Puts the scripted player in charge of the hero (the --bot pilot).
    static void InstallBot(ry::Runtime& rt);
    static RunSummary Summarize(ry::Runtime& rt, bool withBot);
};

}  // namespace game
