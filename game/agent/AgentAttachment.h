// AgentAttachment: a component that joins the Agent of its object when the agent is created. The
// animation set is one: the agent model holds it but knows nothing of it (it lives with the
// animation states, above the agent model), so the set is asked to attach itself.
#pragma once

namespace game {

class Agent;

class AgentAttachment {
public:
    virtual void AttachTo(Agent& agent) = 0;

protected:
    AgentAttachment() = default;
    ~AgentAttachment() = default;
};

}  // namespace game
