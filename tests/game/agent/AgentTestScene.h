// Test helpers of the agent model: a runtime with agents placed where a test wants them, and an
// action handler component that records what it was given.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/Agent.h"
#include "game/agent/IActionHandler.h"

namespace agent_test {

// Creates agents in the current runtime.
inline game::Agent* MakeAgent(ry::Runtime& rt, const std::string& name,
                              const ry::Vector3& position = ry::Vector3(0.0f, 0.0f, 0.0f)) {
    ry::GameObject* object = rt.CreateGameObject(name);
    object->GetTransform().SetPosition(position);
    return object->AddComponent<game::Agent>();
}

// Records the type of every action it is handed; keeps no handle unless asked to.
class RecordingHandler : public ry::Component, public game::IActionHandler {
public:
    std::vector<game::ActionFactory::E_Type> received;
    std::string label;
    std::vector<std::string>* order = nullptr;  // shared log of handler labels, in call order
    bool keepLast = false;
    game::ActionRef last;

    void HandleAction(game::ActionRef action) override {
        received.push_back(action->Type);
        if (order)
            order->push_back(label);
        if (keepLast)
            last = std::move(action);
    }
};

}  // namespace agent_test
