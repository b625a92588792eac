/*
 * Changes scene through a delayed routine that shares currentLevel with its callers.
 */
#include "game/level/GameController.h"

#include "engine/core/Scene.h"

namespace game {

namespace {

constexpr float kNextLevelDelay = 6.0f;  // seconds

}  // namespace

GameController::GameController() {
    Invocable("LoadToNextLevel", &GameController::LoadToNextLevel);
}

void GameController::LoadToNextLevel() {
    StartRoutine(NextLevel());
}

ry::Routine GameController::NextLevel() {
    co_await ry::WaitSeconds(kNextLevelDelay);
    // Read after the wait, so a name set meanwhile wins.
    ry::SceneManager::LoadScene(currentLevel);
}

}  // namespace game
