#pragma once

namespace game {

// Registers the menu sound components with the content loader.
void RegisterAudioComponents();

}  // namespace game
