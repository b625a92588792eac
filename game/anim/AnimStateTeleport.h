// AnimStateTeleport: the hero steps through a teleport. It stands idle while the teleport routine
// (on the hero's agent) waits the teleport's delay, plays its sound, waits out the screen fade when
// one is asked for, moves the hero to the destination and brings the camera along. With a screen
// fade the state ends once the hero has arrived; without one it stays until another action
// replaces it.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/agent/ActionTeleport.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimComponent;
class TeleportPoint;

class AnimStateTeleport : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionTeleport> Action;

    void OnDeactivate() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    // The routine runs on the agent and may outlive this run of the state (or the state itself):
    // it reaches the state through the owner's animation component and acts only while the same
    // run is current.
    static ry::Routine TeleportRoutine(ry::Ref<Agent> owner, ry::Ref<AnimComponent> anim, AnimStateTeleport* state,
                                       uint32_t run, ry::Ref<TeleportPoint> destination, bool fadeGui);
    bool IsRun(uint32_t run) const { return m_Run == run && !IsFinished(); }

    uint32_t m_Run = 0;  // a new run (or the end of one) makes older routines stop acting
};

}  // namespace game
