// CoinManager: the hero's coin balance, kept in the preferences store under "RYVANE_COINS". One
// instance lives for the whole run (it survives scene loads; a second one removes itself), reached
// through Instance(). Coins come from kills and broken props (the hero's strikes), ads, quests and
// store packs.
//
// What is here: the balance, loading it, and adding to it. Spending and the menu's use of it come
// with the saved-progress module.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

class CoinManager : public ry::Component {
public:
    static constexpr const char* PPK_COINS = "RYVANE_COINS";

    // The live instance, or null.
    static CoinManager* Instance();
    // Raised with the new balance after every change; starts with an empty handler.
    static std::function<void(int)> CoinsUpdated;

    int initialCoins = 0;  // the balance of a new player

    template <class F>
    void Fields(F& f) {
        f("initialCoins", initialCoins);
    }

    int Coins() const;
    // Adds `amount` to the balance, stores it and raises CoinsUpdated.
    void AddCoins(int amount);
    // Balance <- the stored "RYVANE_COINS", or initialCoins when none is stored.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CoinManager"; }

private:
    // The balance comes from the store before it is first read or changed, even before the first frame.
    void EnsureLoaded() const;

    mutable int _coins = 0;
    mutable bool m_Loaded = false;
};

}  // namespace game
