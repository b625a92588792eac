#include "game/RegisterGameComponents.h"

#include "game/agent/RegisterAgentComponents.h"
#include "game/anim/RegisterAnimComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/player/RegisterPlayerComponents.h"

namespace game {

void RegisterGameComponents() {
    // Each subsystem registers its own components here as it lands.
    RegisterAgentComponents();
    RegisterAnimComponents();
    RegisterLevelComponents();
    RegisterPlayerComponents();
}

}  // namespace game
