// AnimFSM: a character's animation state machine. It owns one state object per kind of behaviour,
// indexed by the machine's own E_MyAnimState, and keeps exactly one of them current.
//
// Taking an action (DoAction, the same scheme in every machine):
//   1. the current state is offered the action (HandleNewAction); if it takes it, nothing switches;
//   2. otherwise the machine picks the state for the action's class from its routing table (an
//      action of a class it does not route is dropped, which returns it to its pool unless someone
//      else still holds it);
//   3. the current state is released and deactivated and the chosen one activated with the action,
//      at once, in the same call.
// Every frame (UpdateAnimStates): a state that has finished is deactivated and the queued state, or
// the idle state (index 0), takes over — falling back to idle writes E_ORDER = E_STOPMOVE into the
// owner's world state, which lets the hero's next order in; then the current state is updated.
//
// The states are made by AnimStateFactory from each machine's table of kinds; a kind whose class is
// not registered leaves an empty slot, reported once when an action is routed to it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/agent/ActionFactory.h"
#include "game/agent/ActionHandle.h"
#include "game/anim/E_AnimStateKind.h"

namespace ry {
class Animation;
}

namespace game {

class Agent;
class AnimState;

class AnimFSM {
public:
    static constexpr int kNotRouted = -1;

    AnimFSM(ry::Animation& animEngine, Agent& owner);
    virtual ~AnimFSM();
    AnimFSM(const AnimFSM&) = delete;
    AnimFSM& operator=(const AnimFSM&) = delete;

    // Builds what the machine has not built yet (its states) without starting it: called when the
    // scene it came with has loaded, so that its first frame builds nothing.
    virtual void Prepare() {}
    // Makes the idle state current and activates it with no action; clears the queued state.
    virtual void Initialize();
    virtual void DoAction(const ActionRef& action) = 0;
    // "AnimFSMPlayer" and so on.
    virtual const char* TypeName() const = 0;

    void UpdateAnimStates();
    // Finishes every state that is still running, without activating another.
    void Reset();

    int StateCount() const { return static_cast<int>(AnimStates.size()); }
    AnimState* GetState(int index) const;
    int IndexOf(const AnimState* state) const;  // -1 when it is not one of this machine's
    int CurrentStateIndex() const { return IndexOf(CurrentAnimState); }

    std::vector<std::unique_ptr<AnimState>> AnimStates;  // indexed by the machine's E_MyAnimState
    AnimState* CurrentAnimState = nullptr;
    AnimState* NextAnimState = nullptr;     // queued to run next, or null
    AnimState* DefaultAnimState = nullptr;  // AnimStates[0], the idle state
    ry::Animation* AnimEngine = nullptr;
    Agent* Owner = nullptr;

protected:
    // The shared scheme of DoAction, given the state index the machine routes the action to
    // (kNotRouted when it routes none).
    void DoActionTo(const ActionRef& action, int stateIndex);
    void ProgressToNextStage(const ActionRef& action);
    // Appends one state per kind, in order (an unregistered kind leaves an empty slot).
    void BuildStates(std::span<const E_AnimStateKind> kinds);

private:
    std::vector<E_AnimStateKind> m_Kinds;  // kind of each slot, for reports
    uint32_t m_ReportedEmptySlots = 0;     // bit per slot: a missing state was reported
};

}  // namespace game
