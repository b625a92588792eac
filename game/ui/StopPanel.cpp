/*
 * Opening and resuming are mirror images: each switches the panel object and sets the time scale,
 * and an empty StopPanels still leaves the time scale changed.
 */
#include "game/ui/StopPanel.h"

#include "engine/core/Time.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/Transition.h"

namespace game {

void StopPanel::OnCreate() {
    Invocable("OpenStopPanel", &StopPanel::OpenStopPanel);
    Invocable("ResumeGame", &StopPanel::ResumeGame);
    Invocable("BackMenu", &StopPanel::BackMenu);
}

void StopPanel::OpenStopPanel() {
    if (ry::GameObject* panel = StopPanels.Get())
        panel->SetActive(true);
    ry::Time::SetTimeScale(0.0f);
}

void StopPanel::ResumeGame() {
    ry::Time::SetTimeScale(1.0f);
    if (ry::GameObject* panel = StopPanels.Get())
        panel->SetActive(false);
}

void StopPanel::BackMenu() {
    // OpenStopPanel left the scale at 0, and leaving for the menu does not pass through
    // ResumeGame.
    ry::Time::SetTimeScale(1.0f);
    SavedProgress::SetInt(SavedProgress::Menu, 1);
    Transition::LoadLevel("MainMenu", duration, color);
}

}  // namespace game
