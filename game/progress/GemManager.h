// GemManager: the gem balance, kept in the saved progress under "RYVANE_GEMS", the same shape as
// CoinManager (its event is also called CoinsUpdated). Gems come from quests and store packs and
// pay for the six skills.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace game {

class GemManager : public ry::Component {
public:
    static constexpr const char* PPK_GEMS = "RYVANE_GEMS";

    // The live instance, or null.
    static GemManager* Instance() { return s_Instance.Get(); }
    // Raised with the new balance after every change; any number of listeners.
    static inline ry::Signal<int> CoinsUpdated;

    int initialGems = 0;  // the gem balance of a new player

    template <class F>
    void Fields(F& f) {
        f("initialGems", initialGems);
    }

    int Gems() const;
    // Adds `amount` to the balance, stores it and raises CoinsUpdated.
    void AddGems(int amount);
    // Takes `amount` off the balance (no check against a negative result), stores it and raises
    // CoinsUpdated.
    void RemoveGems(int amount);
    // Balance <- the stored "RYVANE_GEMS", or initialGems when none is stored.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "GemManager"; }

private:
    // The balance comes from the store before it is first read or changed, even before the first frame.
    void EnsureLoaded() const;
    void Change(int amount);

    static inline ry::Ref<GemManager> s_Instance;
    mutable int _gems = 0;
    mutable bool m_Loaded = false;
};

}  // namespace game
