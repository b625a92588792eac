/*
 * Ties a character's agent, animation player and state machine to the engine's callbacks. OnCreate
 * finds the two components and builds the machine, OnSceneLoaded prepares it, and OnStart
 * initialises it and registers for actions on the blackboard. After that, actions come in through
 * HandleAction and OnUpdate advances the machine. A null FSM is the single sign of a failed
 * set-up, so the methods that use the machine test it first.
 */
#include "game/anim/AnimComponent.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/agent/ActionBase.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimFSMEnemyArcher.h"
#include "game/anim/AnimFSMEnemyDoubleSwordsman.h"
#include "game/anim/AnimFSMEnemyPeasant.h"
#include "game/anim/AnimFSMEnemySwordsman.h"
#include "game/anim/AnimFSMPlayer.h"

namespace game {

// Constructor and destructor are defined here because the unique_ptr member needs the full AnimFSM
// type, which the header only declares.
AnimComponent::AnimComponent() = default;

AnimComponent::~AnimComponent() = default;

// The machine keeps pointers to both arguments, so they must outlive it.
std::unique_ptr<AnimFSM> AnimComponent::CreateFSM(E_AnimFSMTypes type, ry::Animation& animEngine, Agent& owner) {
    switch (type) {
        case E_AnimFSMTypes::Player:
            return std::make_unique<AnimFSMPlayer>(animEngine, owner);
        case E_AnimFSMTypes::Archer:
            return std::make_unique<AnimFSMEnemyArcher>(animEngine, owner);
        case E_AnimFSMTypes::Swordsman:
            return std::make_unique<AnimFSMEnemySwordsman>(animEngine, owner);
        case E_AnimFSMTypes::Peasant:
            return std::make_unique<AnimFSMEnemyPeasant>(animEngine, owner);
        case E_AnimFSMTypes::DoubleSwordsman:
            return std::make_unique<AnimFSMEnemyDoubleSwordsman>(animEngine, owner);
        default:
            return nullptr;
    }
}

void AnimComponent::OnCreate() {
    Owner = GetComponent<Agent>();
    AnimationPlayer = GetComponent<ry::Animation>();
    // Leaving before CreateFSM keeps FSM null, so wherever FSM is set, Owner and AnimationPlayer
    // were found too.
    if (!Owner || !AnimationPlayer) {
        ry::Log::Error(GetGameObject().Name() + ": AnimComponent needs an Agent and an Animation on its object");
        return;
    }
    FSM = CreateFSM(TypeOfFSM, *AnimationPlayer, *Owner);
    if (!FSM)
        ry::Log::Error(GetGameObject().Name() + " unkown type of FSM");
}

void AnimComponent::OnSceneLoaded() {
    if (FSM)
        FSM->Prepare();
}

void AnimComponent::OnStart() {
    if (!FSM)
        return;
    // The machine enters idle before registration, so the first action already meets a current
    // state.
    FSM->Initialize();
    Owner->BlackBoard.ActionHandlerAdd(this);
    m_Registered = true;
}

void AnimComponent::OnUpdate() {
    if (FSM)
        FSM->UpdateAnimStates();
}

// Only a component that got through OnStart has anything to remove. The agent is looked up again
// because Owner is a raw pointer and cannot tell that the agent is gone.
void AnimComponent::OnDestroy() {
    // The agent may be going at the same time (then its blackboard goes with it).
    if (m_Registered)
        if (Agent* agent = GetComponent<Agent>())
            agent->BlackBoard.ActionHandlerRemove(this);
    m_Registered = false;
}

void AnimComponent::HandleAction(ActionRef action) {
    // A failed action is ignored; without a machine every action is. Either way this call's handle
    // is the last one unless the sender kept its own, and the action goes back to its pool.
    if (!FSM || !action || action->IsFailed())
        return;
    FSM->DoAction(action);
}

void AnimComponent::Activate(const ry::Transform& /*spawnTransform*/) {
    if (!FSM)
        return;
    // Clips are stopped before Initialize, or this would also stop whatever the idle state starts.
    AnimationPlayer->Stop();
    AnimationPlayer->Rewind();
    FSM->Initialize();
}

// The machine and its registration on the blackboard both stay, so Activate can start it again.
void AnimComponent::Deactivate() {
    if (FSM)
        FSM->Reset();
}

}  // namespace game
