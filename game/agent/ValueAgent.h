// ValueAgent: a world-state value holding a reference to an agent (not owned; reads as empty once
// the agent is destroyed).
#pragma once

#include "engine/core/Ref.h"
#include "game/agent/Value.h"

namespace game {

class Agent;

class ValueAgent : public Value {
public:
    explicit ValueAgent(ry::Ref<game::Agent> value) : Agent(value) {}
    // The agent's scene object name ("" when the agent is gone).
    std::string ToString() const override;

    ry::Ref<game::Agent> Agent;
};

}  // namespace game
