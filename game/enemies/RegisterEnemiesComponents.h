// Registers the enemy brains, the arrow and its manager, and the hazards with the content loader.
#pragma once

namespace game {

void RegisterEnemiesComponents();

}  // namespace game
