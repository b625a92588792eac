/*
 * Gives the host its entry points into the game: registering components, applying saved settings,
 * installing the bot and summing up a run.
 */
#include "game/Game.h"

#include "engine/core/Runtime.h"
#include "game/RegisterGameComponents.h"
#include "game/agent/Agent.h"
#include "game/bot/BotPilot.h"
#include "game/player/HeroButtons.h"
#include "game/player/Player.h"
#include "game/progress/CoinManager.h"
#include "game/ui/GameSettings.h"

namespace game {

void Game::Register() {
    RegisterGameComponents();
    HeroButtons::Install();
}

void Game::ApplySettings() {
    GameSettings::ApplySaved();
}

void Game::InstallBot(ry::Runtime& rt) {
    BotPilot::Install(rt);
}

RunSummary Game::Summarize(ry::Runtime& rt, bool withBot) {
    RunSummary s;
    if (withBot) {
        s.botRan = true;
        s.bot = BotPilot::Summary(rt);
    }
    const Player* player = Player::Instance();
    // Without a player or agent the hero fields stay as RunSummary initialises them, so read
    // heroFound first; hasCoins plays the same part for coins.
    if (const Agent* hero = player ? player->Agent() : nullptr) {
        s.heroFound = true;
        s.heroPosition = hero->Position();
        s.heroHealth = hero->BlackBoard.Health;
        s.heroMaxHealth = static_cast<float>(hero->BlackBoard.MaxHealth);
    }
    // Needs only the player, not its agent, so strikes are summed even when heroFound was not set.
    if (player)
        for (int count : player->StrikesIssued())
            s.heroStrikes += count;
    if (const CoinManager* coins = CoinManager::Instance()) {
        s.hasCoins = true;
        s.coins = coins->Coins();
    }
    return s;
}

}  // namespace game
