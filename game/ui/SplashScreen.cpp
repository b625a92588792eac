/*
 * Decides at scene start whether the player is asked anything. A nonzero IsFirsttime goes straight
 * through No; otherwise the dialog comes up and OnStart stores the starting values without waiting
 * for an answer. Yes and No are registered by name in the constructor.
 */
#include "game/ui/SplashScreen.h"

#include "engine/core/Scene.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/Transition.h"

namespace game {

SplashScreen::SplashScreen() {
    Invocable("Yes", &SplashScreen::Yes);
    Invocable("No", &SplashScreen::No);
}

void SplashScreen::OnStart() {
    SavedProgress::SetInt(SavedProgress::Menu, 0);
    if (SavedProgress::GetInt(SavedProgress::IsFirsttime) != 0) {
        No();
        return;
    }
    if (ry::GameObject* d = dialog.Get())
        d->SetActive(true);
    // These values stay whichever button is pressed later, and they are written again at each
    // start until Yes has set IsFirsttime.
    SavedProgress::SetInt(SavedProgress::RyvaneDamageLevel, SavedProgress::kFirstRunDamageLevel);
    SavedProgress::SetInt(SavedProgress::RyvaneHeathLevel, SavedProgress::kFirstRunHealthLevel);
    SavedProgress::SetInt(SavedProgress::RyvaneCriticalLevel, SavedProgress::kFirstRunCriticalLevel);
    // Quest numbers start at 1, and kQuestCount itself is included.
    for (int n = 1; n <= SavedProgress::kQuestCount; ++n)
        SavedProgress::SetInt(SavedProgress::QuestLevel(n), 0);
    SavedProgress::SetInt(SavedProgress::Lifes, SavedProgress::kFirstRunLifes);
}

void SplashScreen::Yes() {
    SavedProgress::SetInt(SavedProgress::IsFirsttime, 1);
    if (ry::GameObject* d = dialog.Get())
        d->SetActive(false);
    Transition::LoadLevel(NextScreen, duration, color);
}

void SplashScreen::No() {
    if (ry::GameObject* d = dialog.Get())
        d->SetActive(false);
    ry::SceneManager::LoadScene(NextScreen);
}

}  // namespace game
