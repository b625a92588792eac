/*
 * Runs a character's animation states, with one current state at a time and slot 0 as the default.
 * DoActionTo offers an action to the current state first and, if it is refused, switches at once
 * to the state the caller routed it to. UpdateAnimStates advances the current state and replaces
 * it once it has finished. BuildStates must run before Initialize, which otherwise finds no idle
 * state. AnimStates owns the states; the current, next and default pointers only refer to them.
 */
#include "game/anim/AnimFSM.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/agent/ActionBase.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrder.h"
#include "game/anim/AnimState.h"
#include "game/anim/AnimStateFactory.h"

namespace game {

AnimFSM::AnimFSM(ry::Animation& animEngine, Agent& owner) : AnimEngine(&animEngine), Owner(&owner) {}

AnimFSM::~AnimFSM() = default;

// The order of kinds fixes the slot numbers used for routing, and the first kind becomes the
// default. Both lists grow together, so m_Kinds still names a slot whose state is null.
void AnimFSM::BuildStates(std::span<const E_AnimStateKind> kinds) {
    for (E_AnimStateKind kind : kinds) {
        AnimStates.push_back(AnimStateFactory::Create(kind, *AnimEngine, *Owner));
        m_Kinds.push_back(kind);
    }
}

// Null means either an index out of range or an empty slot.
AnimState* AnimFSM::GetState(int index) const {
    return index >= 0 && index < StateCount() ? AnimStates[static_cast<size_t>(index)].get() : nullptr;
}

int AnimFSM::IndexOf(const AnimState* state) const {
    if (!state)
        return -1;
    for (int i = 0; i < StateCount(); ++i)
        if (AnimStates[static_cast<size_t>(i)].get() == state)
            return i;
    return -1;
}

void AnimFSM::Initialize() {
    DefaultAnimState = GetState(0);
    // Starting again while another state still runs (a respawn): that state ends first, so it lets
    // go of its action and only one state is ever running.
    if (CurrentAnimState && CurrentAnimState != DefaultAnimState && !CurrentAnimState->IsFinished()) {
        CurrentAnimState->OnDeactivate();
        CurrentAnimState->SetFinished(true);
    }
    CurrentAnimState = DefaultAnimState;
    NextAnimState = nullptr;
    if (!CurrentAnimState) {
        ry::Log::Error(Owner->GetGameObject().Name() + ": " + TypeName() + " has no idle state");
        return;
    }
    // An empty action reference is passed, so the idle state must be able to start without an
    // action.
    CurrentAnimState->OnActivate(ActionRef());
}

void AnimFSM::UpdateAnimStates() {
    if (!CurrentAnimState)
        return;
    // Checked before Update, so a state that finishes during its Update stays current until the
    // next call, while its replacement is activated and updated in the same call.
    if (CurrentAnimState->IsFinished()) {
        CurrentAnimState->OnDeactivate();
        if (NextAnimState) {
            CurrentAnimState = NextAnimState;
            NextAnimState = nullptr;
            CurrentAnimState->OnActivate(ActionRef());
        } else {
            CurrentAnimState = DefaultAnimState;
            CurrentAnimState->OnActivate(ActionRef());
            // Written only on the fall back to the default state; moving on to a waiting state
            // leaves the order as it is.
            Owner->WorldState.SetWSProperty(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_STOPMOVE);
        }
    }
    CurrentAnimState->Update();
}

// Goes through all the states, not just the current one. CurrentAnimState is kept but marked
// finished, so a later Initialize does not deactivate it a second time.
void AnimFSM::Reset() {
    for (const std::unique_ptr<AnimState>& state : AnimStates)
        if (state && !state->IsFinished()) {
            state->OnDeactivate();
            state->SetFinished(true);
        }
}

void AnimFSM::DoActionTo(const ActionRef& action, int stateIndex) {
    if (!action)
        return;
    // An absorbed action also cancels any waiting switch, so the current state carries on.
    if (CurrentAnimState && CurrentAnimState->HandleNewAction(action)) {
        NextAnimState = nullptr;
        return;
    }
    if (stateIndex != kNotRouted) {
        if (AnimState* chosen = GetState(stateIndex)) {
            NextAnimState = chosen;
        } else if (stateIndex < static_cast<int>(m_Kinds.size()) && stateIndex < 32 &&
                   !(m_ReportedEmptySlots & (1u << stateIndex))) {
            // A slot whose state class was never registered (reported once). Before the machine
            // has built its states (the hero's, until its first frame) there is nothing to report.
            m_ReportedEmptySlots |= 1u << stateIndex;
            // Each slot has one bit in the mask: slot 3 sets the value 8. The index is kept below
            // 32 so that the shift stays within the bits of an unsigned int.
            ry::Log::Error(Owner->GetGameObject().Name() + ": " + TypeName() + " has no " +
                           AnimStateFactory::ClassName(m_Kinds[static_cast<size_t>(stateIndex)]) + " for " +
                           ActionFactory::ClassName(action->Type));
        }
    }
    // With no state chosen, the refused action is dropped and the current state goes on.
    if (NextAnimState)
        ProgressToNextStage(action);
}

void AnimFSM::ProgressToNextStage(const ActionRef& action) {
    if (!NextAnimState)
        return;
    if (CurrentAnimState) {
        // A state interrupted by an action gets Release before OnDeactivate; one that finished by
        // itself gets only OnDeactivate.
        CurrentAnimState->Release();
        CurrentAnimState->OnDeactivate();
    }
    CurrentAnimState = NextAnimState;
    // Cleared before OnActivate, so a switch requested during activation is not wiped out.
    NextAnimState = nullptr;
    CurrentAnimState->OnActivate(action);
}

}  // namespace game
