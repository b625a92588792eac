/*
 * Prints the held agent by resolving the reference at each call, so no pointer is kept between
 * calls.
 */
#include "game/agent/ValueAgent.h"

#include "game/agent/Agent.h"

namespace game {

std::string ValueAgent::ToString() const {
    // The bare name Agent means the field here, so the type needs its game:: prefix.
    const game::Agent* agent = Agent.Get();
    return agent ? agent->GetGameObject().Name() : std::string();
}

}  // namespace game
