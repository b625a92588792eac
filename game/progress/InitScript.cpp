/*
 * Keeps the lives, the countdown to the next one and the exit time in step with the saved
 * progress. OnCreate loads the class-wide values, changes of lives are written through StoreLifes,
 * and OnPause and OnDisable store the countdown and usually the exit time as well. The stored exit
 * time is what later allows the time away to be worked out.
 */
#include "game/progress/InitScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/progress/MainMenuControl.h"
#include "game/progress/SavedProgress.h"

namespace game {
namespace {

constexpr int kSceneThatKeepsTheExitTime = 2;  // leaving it does not count as leaving the game

void StoreExitTimeNow() {
    InitScript::DateOfExit = ry::Clock::ToText(ry::Services::WallClock().Now());
    SavedProgress::SetString(SavedProgress::DateOfExit, InitScript::DateOfExit);
}

}  // namespace

void InitScript::OnCreate() {
    s_Instance = ry::Ref<InitScript>(this);
    RestLifeTimer = SavedProgress::GetFloat(SavedProgress::RestLifeTimer);
    DateOfExit = SavedProgress::GetString(SavedProgress::DateOfExit);
    Lifes = SavedProgress::GetInt(SavedProgress::Lifes);
    checkQuest10 = SavedProgress::GetInt(SavedProgress::CheckQuest(10));
}

void InitScript::OnDestroy() {
    // A newer component may already have taken over the reference; only the current holder clears
    // it.
    if (s_Instance.Get() == this)
        s_Instance = ry::Ref<InitScript>();
}

void InitScript::StoreLifes() {
    SavedProgress::SetInt(SavedProgress::Lifes, Lifes);
    SavedProgress::Save();
}

void InitScript::SpendLife(int count) {
    // With no life left, nothing is spent, counted or stored. Otherwise the quest counter rises by
    // one per call, whatever the count: 2 lives and a count of 3 leave 0 lives and add 1.
    if (Lifes < 1)
        return;
    // A count above the lives left spends what is left: the saved count never goes negative.
    Lifes = std::max(0, Lifes - count);
    checkQuest10 += 1;
    SavedProgress::SetInt(SavedProgress::CheckQuest(10), checkQuest10);
    StoreLifes();
}

void InitScript::AddLife(int count) {
    Lifes += count;
    // 4 lives plus 3 make 7, which is cut to the cap of 5 before it is stored.
    if (Lifes > CapOfLife)
        Lifes = CapOfLife;
    StoreLifes();
    if (MainMenuControl* menu = MainMenuControl::Instance())
        menu->RefreshCoin();
}

int InitScript::GetLife() {
    // OnCreate takes the saved number as it is, so one above the cap is corrected here; ordinary
    // reads write nothing.
    if (Lifes > CapOfLife) {
        Lifes = CapOfLife;
        StoreLifes();
    }
    return Lifes;
}

void InitScript::RestoreLifes() {
    Lifes = CapOfLife;
    StoreLifes();
}

void InitScript::OnPause(bool paused) {
    if (!paused)
        return;
    // A countdown at zero or below is not written, so the one stored earlier remains.
    if (RestLifeTimer > 0.0f)
        SavedProgress::SetFloat(SavedProgress::RestLifeTimer, RestLifeTimer);
    SavedProgress::SetInt(SavedProgress::Lifes, Lifes);
    StoreExitTimeNow();
    SavedProgress::Save();
}

void InitScript::OnDisable() {
    SavedProgress::SetFloat(SavedProgress::RestLifeTimer, RestLifeTimer);
    SavedProgress::SetInt(SavedProgress::Lifes, Lifes);
    // HasCurrent is tested first so that Current() is not called without a runtime; in that case
    // the exit time is stored.
    if (!ry::Runtime::HasCurrent() || ry::Runtime::Current().ActiveScene().BuildIndex() != kSceneThatKeepsTheExitTime)
        StoreExitTimeNow();
    SavedProgress::Save();
}

}  // namespace game
