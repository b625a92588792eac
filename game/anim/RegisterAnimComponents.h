// Registers the animation-control components with the content loader: AnimComponent (with its
// "TypeOfFSM") and the five animation sets. Call once, before any scene loads.
#pragma once

namespace game {

void RegisterAnimComponents();

}  // namespace game
