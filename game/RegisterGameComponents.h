// Registers every game component type with the content loader (once, before any scene loads).
#pragma once

namespace game {

void RegisterGameComponents();

}  // namespace game
