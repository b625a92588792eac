// Registers the level components with the content loader: SpawnZone, the spawn points,
// BreakableObject, TriggerObject and Teleport. Call once, before any scene loads.
#pragma once

namespace game {

void RegisterLevelComponents();

}  // namespace game
