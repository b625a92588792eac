// BotSummary: what a bot run achieved, for the program's --summary file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct BotSummary {
    std::string outcome = "frames_out";  // "won", "cleared", "died", "no_hero" or "frames_out"
    int kills = 0;                       // enemies seen dying
    int zonesCleared = 0;                // spawn zones seen finished
    int coins = 0;                       // the coin balance at the end
    bool heroFound = false;
    ry::Vector3 heroPosition{0.0f, 0.0f, 0.0f};
    float heroHealth = 0.0f;
    float heroMaxHealth = 0.0f;
    float distanceWalked = 0.0f;                            // ground covered by the hero, units
    std::vector<std::pair<std::string, int>> strikes;       // per attack clip, those struck at least once
    std::vector<std::pair<std::string, int>> fullCombos;    // per combo input sequence ("XXXXX"), completed runs
    int rolls = 0;                                          // rolls the bot asked for
    float lowestHealth = 0.0f;                              // the hero's lowest health seen
    std::vector<std::pair<std::string, int>> enemyStrikes;  // per enemy type, strikes begun
    int arrowsShot = 0;                                     // arrows loosed by bowmen
    int arrowsHit = 0;                                      // arrows that hit the hero
};

}  // namespace game
