/*
 * Ties four component classes to the type names under which the content loader finds them; a
 * function-local flag makes the first call do the work and lets later calls return without
 * registering anything again.
 */
#include "game/player/RegisterPlayerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/agent/Agent.h"
#include "game/player/MainPanelCtrl.h"
#include "game/player/Player.h"
#include "game/player/PlayerSensorEyes.h"
#include "game/player/playerController.h"

namespace game {

void RegisterPlayerComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::ComponentRegistry::Register<Player>("Player");
    ry::ComponentRegistry::Register<PlayerSensorEyes>("PlayerSensorEyes");
    ry::ComponentRegistry::Register<playerController>("playerController");
    ry::ComponentRegistry::Register<MainPanelCtrl>("MainPanelCtrl");
}

}  // namespace game
