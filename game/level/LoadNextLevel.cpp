#include "game/level/LoadNextLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/level/GameController.h"
#include "game/level/LevelProgress.h"

namespace game {

void LoadNextLevel::OnTriggerEnter(ry::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player"))
        return;
    // The controller is part of the level scene; it is not made on demand.
    GameController* controller = GameController::Instance();
    if (!controller) {
        ry::Log::Error(GetGameObject().Name() + ": LoadNextLevel needs a GameController in the scene");
        return;
    }
    controller->currentLevel = nextLevel;
    if (ToNextLevel) {
        LevelProgress::SetMenuOpen();
        controller->LoadToNextLevel();
    }
}

}  // namespace game
