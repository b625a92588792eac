#include "game/RegisterGameComponents.h"

namespace game {

void RegisterGameComponents() {
    // Each subsystem registers its own components here as it lands.
}

}  // namespace game
