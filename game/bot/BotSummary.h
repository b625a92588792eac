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

    // A campaign (a run that starts in the menus and plays level after level).
    bool campaign = false;
    std::vector<int> levelsWon;  // level numbers of world 1, in the order they were won
    int levelsLost = 0;          // level runs that ended with the hero's death
    int coinsEarned = 0;
    int coinsSpent = 0;
    int gems = 0;
    int gemsEarned = 0;
    int gemsSpent = 0;
    int upgradesBought = 0;
    int rewardsClaimed = 0;
    int livesLeft = 0;
};

}  // namespace game
