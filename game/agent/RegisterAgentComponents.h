// Registers the agent model's components with the content loader ("Agent").
#pragma once

namespace game {

void RegisterAgentComponents();

}  // namespace game
