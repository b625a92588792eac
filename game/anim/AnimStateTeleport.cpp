/*
 * Moves an agent to a teleport's destination from a routine that runs apart from the state.
 * Initialize stops the agent, puts it in its idle clip and starts the routine, which waits, plays
 * the sound, moves the agent and announces the hero's new position for the camera. The two are
 * tied by m_Run: the routine keeps the number it was started with, and gives up once the state has
 * moved on to another.
 */
#include "game/anim/AnimStateTeleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/agent/Agent.h"
#include "game/agent/TeleportPoint.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimSet.h"
#include "game/combat/CombatEvents.h"

namespace game {

namespace {

constexpr float kIdleFade = 0.2f;
constexpr float kAfterFade = 0.1f;  // seconds past the fade-out before the move

}  // namespace

void AnimStateTeleport::Initialize(const ActionRef& action) {
    // Raised before the action is checked, so an older routine stops acting even when the new
    // action is rejected. A routine started as run 1 fails IsRun(1) once this makes it 2.
    ++m_Run;
    Action = action.As<ActionTeleport>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
    if (AnimSet* set = Owner->AnimSet.Get()) {
        const std::string_view clip = set->GetIdleAnim(bb.WeaponSelected, bb.WeaponState);
        if (!clip.empty())
            CrossFade(clip, kIdleFade);
    }
    const TeleportPoint* teleport = Action->Teleport.Get();
    if (!teleport || !teleport->Destination) {
        ry::Log::Error(Owner->GetGameObject().Name() + ": AnimStateTeleport got an ActionTeleport " +
                       (teleport ? "whose Teleport '" + teleport->GetGameObject().Name() + "' has no Destination"
                                 : std::string("without a Teleport")));
        // Clearing the handle after SetFailed keeps OnDeactivate from reporting the same action as
        // a success.
        Action->SetFailed();
        Action = nullptr;
        Release();
        return;
    }
    Owner->StartRoutine(TeleportRoutine(ry::Ref<Agent>(Owner),
                                        ry::Ref<AnimComponent>(Owner->GetComponent<AnimComponent>()), this, m_Run,
                                        Action->Teleport, Action->FadeGui));
}

// The arguments are taken by value because the routine goes on after Initialize has returned.
// References from the caller could be gone by the first wait.
ry::Routine AnimStateTeleport::TeleportRoutine(ry::Ref<Agent> owner, ry::Ref<AnimComponent> anim,
                                               AnimStateTeleport* state, uint32_t run,
                                               ry::Ref<TeleportPoint> destination, bool fadeGui) {
    // Is this run of the state still the one in progress? (the state lives as long as the machine
    // of the animation component, so it is reached only while that component is alive).
    auto current = [&]() {
        AnimComponent* component = anim.Get();
        // The order matters: state is a raw pointer, so IsRun may be called on it only after the
        // machine has been found to still hold it.
        return owner && component && component->FSM && component->FSM->IndexOf(state) >= 0 && state->IsRun(run);
    };
    if (const TeleportPoint* teleport = destination.Get(); teleport && teleport->TeleportDelay > 0.0f)
        co_await ry::WaitSeconds(teleport->TeleportDelay);
    // The agent, the teleport or the run may have gone during a wait, so this check is repeated
    // after each one.
    if (!current() || !destination)
        co_return;

    const bool isPlayer = owner->IsPlayer();
    ry::Vector3 cameraOffset{0.0f, 0.0f, 0.0f};  // in the hero's own frame
    const ry::Ref<ry::Camera> camera(ry::Camera::Main());
    // The offset has to be taken before the move. From a hero at (10,0,0) and a camera at
    // (10,3,-5), unrotated and unscaled, it is (0,3,-5); arriving at (50,0,20) with the same
    // heading puts the camera at (50,3,15).
    if (isPlayer && camera)
        cameraOffset = owner->GetTransform().InverseTransformPoint(camera->GetTransform().Position());
    owner->SoundPlay(destination->Sound);
    if (fadeGui) {
        // A FadeOUtTime of 0.5 moves the hero after 0.6 s.
        co_await ry::WaitSeconds(destination->FadeOUtTime + kAfterFade);
        if (!current() || !destination)
            co_return;
    }
    const ry::Transform* target = destination->Destination.Get();
    if (!target)
        co_return;
    owner->Teleport(*target);
    if (isPlayer && camera) {
        const ry::Vector3 position = owner->Position();
        CombatEvents::HeroTeleported.Emit(
            HeroTeleportedEvent{owner.Get(), owner->GetTransform().TransformPoint(cameraOffset), position});
    }
    if (fadeGui)
        state->Release();
}

void AnimStateTeleport::OnDeactivate() {
    // Leaving the state ends its run too, so a routine still waiting does not move the agent
    // later.
    ++m_Run;
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
