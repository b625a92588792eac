/*
 * Ties the string "Agent" to the Agent class through one registry call; content naming the
 * component depends on that exact spelling.
 */
#include "game/agent/RegisterAgentComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "game/agent/Agent.h"

namespace game {

void RegisterAgentComponents() {
    ry::ComponentRegistry::Register<Agent>("Agent");
}

}  // namespace game
