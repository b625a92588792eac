/*
 * Holds the gem balance in memory and writes it to the saved progress on every change. Gains and
 * spending share one path through Change, which takes spending as a negative amount. Unlike
 * CoinManager it connects to no combat events, so gems move only when other code calls AddGems or
 * RemoveGems.
 */
#include "game/progress/GemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/progress/Balance.h"
#include "game/progress/SavedProgress.h"

namespace game {

void GemManager::OnCreate() {
    GemManager* current = Instance();
    if (current && current != this) {
        // One balance for the whole run: a manager that comes with a later scene removes itself.
        ry::Destroy(&GetGameObject());
        // Returning here leaves s_Instance on the first manager, so OnStart and OnDestroy skip
        // this one.
        return;
    }
    s_Instance = ry::Ref<GemManager>(this);
    ry::DontDestroyOnLoad(&GetGameObject());
}

void GemManager::OnStart() {
    if (Instance() == this)
        Reset();
}

void GemManager::OnDestroy() {
    if (Instance() == this)
        s_Instance = ry::Ref<GemManager>();
}

void GemManager::Reset() {
    _gems = SavedProgress::GetBalance(SavedProgress::Gems(initialGems));
    m_Loaded = true;
}

void GemManager::EnsureLoaded() const {
    if (!m_Loaded) {
        _gems = SavedProgress::GetBalance(SavedProgress::Gems(initialGems));
        m_Loaded = true;
    }
}

int GemManager::Gems() const {
    EnsureLoaded();
    return _gems;
}

void GemManager::Change(int amount) {
    EnsureLoaded();
    // Starting from 80 gems, RemoveGems(50) arrives here as -50 and leaves 30.
    _gems = BalanceAfter(_gems, amount);
    SavedProgress::SetInt(SavedProgress::Gems(initialGems), _gems);
    CoinsUpdated.Emit(_gems);
}

void GemManager::AddGems(int amount) {
    Change(amount);
}

void GemManager::RemoveGems(int amount) {
    Change(-amount);
}

}  // namespace game
