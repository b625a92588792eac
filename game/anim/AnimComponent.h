// AnimComponent: a character's animation component, beside its Agent and its Animation. It owns the
// character's state machine, of the kind the scene gives in TypeOfFSM, and is how actions reach the
// character: HandleAction passes every action that has not already failed to the machine, which
// lets the current state absorb it or switches to the state that carries it out. Every frame it
// updates the machine.
//
// A character whose TypeOfFSM has no machine (or that lacks its Agent or Animation) logs an error
// when it is created and from then on ignores every action and every frame.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/agent/E_AnimFSMTypes.h"
#include "game/agent/IActionHandler.h"

namespace ry {
class Animation;
class Transform;
}  // namespace ry

namespace game {

class Agent;
class AnimFSM;

class AnimComponent : public ry::Component, public IActionHandler {
public:
    AnimComponent();
    ~AnimComponent() override;

    std::unique_ptr<AnimFSM> FSM;                // null when TypeOfFSM has no machine
    ry::Animation* AnimationPlayer = nullptr;    // on the same object
    Agent* Owner = nullptr;                      // on the same object
    ry::Vector3 RootPosition{0.0f, 0.0f, 0.0f};  // not used
    E_AnimFSMTypes TypeOfFSM = E_AnimFSMTypes::Player;

    template <class F>
    void Fields(F& f) {
        f("TypeOfFSM", TypeOfFSM);
    }

    // The machine for a kind of character, or null for the kinds that have none.
    static std::unique_ptr<AnimFSM> CreateFSM(E_AnimFSMTypes type, ry::Animation& animEngine, Agent& owner);

    void HandleAction(ActionRef action) override;
    // Respawn: stops and rewinds every clip and starts the machine again from idle.
    void Activate(const ry::Transform& spawnTransform);
    // Finishes every running state.
    void Deactivate();

    void OnCreate() override;
    void OnSceneLoaded() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "AnimComponent"; }

private:
    bool m_Registered = false;  // registered as an action handler on the owner's blackboard
};

}  // namespace game
