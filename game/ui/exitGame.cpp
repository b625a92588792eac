/*
 * Handles the quit button; the save comes before Quit so that progress is stored before the
 * program starts to end.
 */
#include "game/ui/exitGame.h"

#include "engine/core/Runtime.h"
#include "game/audio/UISoundManager.h"
#include "game/progress/SavedProgress.h"

namespace game {

void exitGame::OnCreate() {
    Invocable("ExitBtnDown", &exitGame::ExitBtnDown);
}

void exitGame::ExitBtnDown() {
    UISoundManager::Play(MusicType::MT_MenuBtn);
    SavedProgress::Save();
    ry::Quit();
}

}  // namespace game
