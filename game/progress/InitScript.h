// InitScript: the lives manager. Lives limit how often a level can be started (one is spent per
// start from a level button) and come back over time, up to CapOfLife; LIFESAddCounter counts the
// time. The lives and the countdown are class-wide values that live for the whole run; the
// component, made with its scene, reloads them from the saved progress when it is created and
// writes them back (flushing the store at once) after every change of lives, when the game is
// paused and when it is switched off.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/DateTime.h"

namespace game {

class InitScript : public ry::Component {
public:
    static InitScript* Instance() { return s_Instance.Get(); }

    // Class-wide values.
    static inline int Lifes = 0;                // lives left (0 .. CapOfLife)
    static inline int CapOfLife = 5;            // lives at most
    static inline float RestLifeTimer = 0.0f;   // seconds until the next life
    static inline std::string DateOfExit;       // when the game was last left (Clock::ToText form)
    static inline ry::DateTime DateOfRestLife;  // now, every frame the countdown is not running
    static inline std::string timeForReps;      // the countdown text last shown

    int coinCount = 0;     // not read
    int checkQuest10 = 0;  // copy of "CheckQuest10"

    template <class F>
    void Fields(F&) {}

    // Spends `count` lives, when at least one is left (never below 0); counts the start for quest
    // 10; flushes the store.
    void SpendLife(int count);
    // Adds `count` lives, at most up to the cap; flushes; refreshes the menu's counters.
    static void AddLife(int count);
    // The lives left (lowered to the cap, stored and flushed, if above).
    static int GetLife();
    // All lives back; flushes.
    static void RestoreLifes();

    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "InitScript"; }

private:
    static void StoreLifes();

    static inline ry::Ref<InitScript> s_Instance;
};

}  // namespace game
