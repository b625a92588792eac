// Registers the level components with the content loader: spawn zones and points, barriers,
// level flow, world objects, triggers and ambient motions. Call once, before any scene loads.
#pragma once

namespace game {

void RegisterLevelComponents();

}  // namespace game
