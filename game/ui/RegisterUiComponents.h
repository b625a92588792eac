// Registers the game's UI components with the content loader (transitions, text reveal, panels).
// Call once, before any scene loads.
#pragma once

namespace game {

void RegisterUiComponents();

}  // namespace game
