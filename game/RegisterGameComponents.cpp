#include "game/RegisterGameComponents.h"

#include "game/agent/RegisterAgentComponents.h"

namespace game {

void RegisterGameComponents() {
    // Each subsystem registers its own components here as it lands.
    RegisterAgentComponents();
}

}  // namespace game
