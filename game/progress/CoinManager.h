// CoinManager: the coin balance, kept in the saved progress under "RYVANE_COINS". One instance
// lives for the whole run (it survives scene loads; one that comes with a later scene removes
// itself), reached through Instance(). Coins come from kills and broken props, ads, quests and
// store packs, and pay for the menu's upgrades and lives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace game {

class CoinManager : public ry::Component {
public:
    static constexpr const char* PPK_COINS = "RYVANE_COINS";

    // The live instance, or null.
    static CoinManager* Instance() { return s_Instance.Get(); }
    // Raised with the new balance after every change; any number of listeners.
    static inline ry::Signal<int> CoinsUpdated;

    int initialCoins = 0;  // the balance of a new player

    template <class F>
    void Fields(F& f) {
        f("initialCoins", initialCoins);
    }

    int Coins() const;
    // Adds `amount` to the balance, stores it and raises CoinsUpdated.
    void AddCoins(int amount);
    // Takes `amount` off the balance (no check against a negative result), stores it and raises
    // CoinsUpdated.
    void RemoveCoins(int amount);
    // Balance <- the stored "RYVANE_COINS", or initialCoins when none is stored.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CoinManager"; }

private:
    // The balance comes from the store before it is first read or changed, even before the first frame.
    void EnsureLoaded() const;
    void Change(int amount);

    static inline ry::Ref<CoinManager> s_Instance;
    mutable int _coins = 0;
    mutable bool m_Loaded = false;
};

}  // namespace game
