/*
 * Holds the coin balance in memory and mirrors each change into the saved progress. Kills and
 * broken props reach AddCoins through event handlers, and gains and spending both end in Change,
 * which loads, computes, stores and then announces the new balance. Nothing here flushes the
 * store, so a caller that needs the balance to be durable calls SavedProgress::Save itself.
 */
#include "game/progress/CoinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatEvents.h"
#include "game/progress/Balance.h"
#include "game/progress/SavedProgress.h"

namespace game {

void CoinManager::OnCreate() {
    CoinManager* current = Instance();
    if (current && current != this) {
        // One balance for the whole run: a manager that comes with a later scene removes itself.
        ry::Destroy(&GetGameObject());
        return;
    }
    s_Instance = ry::Ref<CoinManager>(this);
    ry::DontDestroyOnLoad(&GetGameObject());
    // Kills and broken props pay the hero.
    CombatEvents::Killed.Connect(this, [this](const KilledEvent& e) {
        if (Instance() == this)
            AddCoins(e.Coins);
    });
    CombatEvents::BreakableBroken.Connect(this, [this](const BreakableBrokenEvent& e) {
        if (Instance() == this)
            AddCoins(e.Coins);
    });
}

void CoinManager::OnStart() {
    // Change has already stored whatever was earned or spent before the first frame, so this
    // reload keeps it.
    if (Instance() == this)
        Reset();
}

void CoinManager::OnDestroy() {
    // A later manager that removes itself must not clear the reference to the live one.
    if (Instance() == this)
        s_Instance = ry::Ref<CoinManager>();
}

void CoinManager::Reset() {
    _coins = SavedProgress::GetBalance(SavedProgress::Coins(initialCoins));
    m_Loaded = true;
}

void CoinManager::EnsureLoaded() const {
    if (!m_Loaded) {
        _coins = SavedProgress::GetBalance(SavedProgress::Coins(initialCoins));
        m_Loaded = true;
    }
}

int CoinManager::Coins() const {
    EnsureLoaded();
    return _coins;
}

void CoinManager::Change(int amount) {
    EnsureLoaded();
    _coins = BalanceAfter(_coins, amount);
    SavedProgress::SetInt(SavedProgress::Coins(initialCoins), _coins);
    // Raised last, so a listener that calls Coins() already reads the new balance.
    CoinsUpdated.Emit(_coins);
}

void CoinManager::AddCoins(int amount) {
    Change(amount);
}

void CoinManager::RemoveCoins(int amount) {
    Change(-amount);
}

}  // namespace game
