/*
 * Shows a level button's state from the saved progress once at start, and turns a click into a
 * paid level start. The world and level recorded here are what LevelProgress later compares with
 * the saved progress on a win.
 */
#include "game/level/MainMenu_Level.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/level/GlobalValue.h"
#include "game/progress/AdsController.h"
#include "game/progress/InitScript.h"
#include "game/progress/SavedProgress.h"
#include "game/ui/Transition.h"

namespace game {

void MainMenu_Level::OnCreate() {
    Invocable("LoadScene", &MainMenu_Level::LoadScene);
}

void MainMenu_Level::OnStart() {
    const int reached = SavedProgress::GetInt(SavedProgress::WorldLevel(worldNumber));
    const int worldReached = SavedProgress::GetInt(SavedProgress::WorldReached);
    const bool worldOpen = worldNumber <= worldReached;
    if (ry::GameObject* locked = Locked.Get())
        locked->SetActive(levelNumber <= reached && worldOpen);
    // Strictly below, so the newest level is open but not done: with 3 reached in an open world,
    // button 2 is finished, 3 only open and 4 neither.
    if (levelNumber < reached && worldOpen) {
        if (ry::GameObject* finished = FinishObj.Get())
            finished->SetActive(true);
        if (ry::GameObject* locked = Locked.Get())
            if (ry::Image* image = locked->GetComponent<ry::Image>())
                image->SetColor(ry::Color::White());
    }
}

void MainMenu_Level::LoadScene() {
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitialAd();
    // The ad call comes before this check, so a click without lives still reaches it.
    if (InitScript::GetLife() < 1)
        return;
    InitScript* lives = InitScript::Instance();
    if (!lives) {
        // Without the lives manager a start could not be paid for.
        ry::Log::Error("UI: the level button '" + GetGameObject().Name() +
                       "' found no lives manager (InitScript) in the scene; the level does not start");
        return;
    }
    // Spent only after both checks have passed, so a refused start costs nothing.
    lives->SpendLife(1);
    GlobalValue::worldPlaying = worldNumber;
    GlobalValue::levelPlaying = levelNumber;
    Transition::LoadLevel(loadscene, duration, color);
}

}  // namespace game
