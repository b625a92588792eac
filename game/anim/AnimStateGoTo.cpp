/*
 * Walks one ActionGoTo at a time to its end. Initialize turns the action into a start rotation, an
 * end rotation and a top speed; Update spends them frame by frame, turning, easing the speed,
 * stepping along MoveDir and then testing the distance to the goal. The speed lives on the
 * blackboard, so a new goal taken over in HandleNewAction carries on at the current pace, and the
 * clip follows that speed through PlayClip. While Action is empty Update does nothing.
 */
#include "game/anim/AnimStateGoTo.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/ActionWeaponShow.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.2f;
constexpr float kSlowDownSqrSprint = 0.25f;  // (0.5 units)^2: a sprint slows down this close to the goal
constexpr float kSlowDownSqr = 2.25f;        // (1.5 units)^2: any other gait
constexpr float kArrivedSqr = 0.09f;         // (0.3 units)^2
constexpr float kZeroSqr = 1e-10f;

}  // namespace

// Both halves matter: callers dereference DesiredTarget straight after a true result.
bool AnimStateGoTo::TrackingTarget() const {
    const BlackBoard& bb = Owner->BlackBoard;
    return bb.LookType == E_LookType::TrackTarget && bb.DesiredTarget;
}

void AnimStateGoTo::Initialize(const ActionRef& action) {
    Action = action.As<ActionGoTo>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    const ry::Vector3 toward = TrackingTarget() ? bb.DesiredTarget->Position() : Action->FinalPosition;
    // Height is dropped before normalising, so a goal up a slope turns the character without
    // tilting it.
    const ry::Vector3 direction = ry::Math::Normalized(AnimStateMath::Horizontal(toward - Owner->Position()));
    StartRotation = Placement->Rotation();
    // A goal right here gives no direction: the turn already under way (if any) carries on.
    if (ry::Math::SqrMagnitude(direction) >= kZeroSqr)
        FinalRotation = ry::Math::LookRotation(direction);
    bb.MotionType = AnimStateMath::MotionTypeFromSpeed(bb);
    // Restarts together with StartRotation, so the blend to the new goal begins at the facing of
    // this moment and does not jump.
    RotationProgress = 0.0f;
    switch (Action->Motion) {
        case E_MotionType::Sprint:
            MaxSpeed = bb.MaxSprintSpeed;
            break;
        case E_MotionType::Run:
            MaxSpeed = bb.MaxRunSpeed;
            break;
        default:
            MaxSpeed = bb.MaxWalkSpeed;
            break;
    }
}

void AnimStateGoTo::OnActivate(const ActionRef& action) {
    // A fresh walk starts from the facing the character has, not from an old walk's goal.
    FinalRotation = Placement->Rotation();
    AnimState::OnActivate(action);
    // Cleared first, so that without an action or a clip OnDeactivate has no stale name to look
    // up.
    AnimName = {};
    if (Action)
        PlayClip(Action->Motion);
}

void AnimStateGoTo::PlayClip(E_MotionType motion) {
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = motion;
    AnimSet* set = Owner->AnimSet.Get();
    AnimName =
        set ? set->GetMoveAnim(motion, E_MoveType::Forward, bb.WeaponSelected, bb.WeaponState) : std::string_view();
    if (!AnimName.empty())
        CrossFade(AnimName, kClipFade);
}

void AnimStateGoTo::Update() {
    if (!Action)
        return;
    BlackBoard& bb = Owner->BlackBoard;
    const float dt = ry::Time::DeltaTime();

    // Compares squared distances to save a root: a run 1.4 units away gives 1.96, below 2.25, and
    // slows down. The lower MaxSpeed then stays until the next Initialize.
    const float slowDownSqr = Action->Motion == E_MotionType::Sprint ? kSlowDownSqrSprint : kSlowDownSqr;
    if (ry::Math::SqrMagnitude(Owner->Position() - Action->FinalPosition) < slowDownSqr)
        MaxSpeed = bb.MaxWalkSpeed;

    if (TrackingTarget()) {
        const ry::Vector3 direction =
            ry::Math::Normalized(AnimStateMath::Horizontal(bb.DesiredTarget->Position() - Owner->Position()));
        // The end rotation follows the moving target while StartRotation and the progress stay as
        // they are; once the progress is 1, the character faces the target on each frame.
        FinalRotation = AnimStateMath::LookOr(direction, FinalRotation);
    }

    // With RotationSmooth 5 and a frame of 0.02 s the progress grows by 0.1, so a turn takes about
    // ten frames whatever its angle.
    RotationProgress = std::min(RotationProgress + dt * bb.RotationSmooth, 1.0f);
    Placement->SetRotation(ry::Math::Slerp(StartRotation, FinalRotation, RotationProgress));

    AnimStateMath::SmoothSpeed(bb, MaxSpeed);
    if (!Move(bb.MoveDir * bb.Speed * dt, true)) {
        Release();
        return;
    }
    // Tested after the step, so it sees this frame's position and no further step is taken once
    // within range.
    if (ry::Math::SqrMagnitude(Owner->Position() - Action->FinalPosition) < kArrivedSqr) {
        Release();
        return;
    }
    const E_MotionType motion = AnimStateMath::MotionTypeFromSpeed(bb);
    // Cross-fades on a change of gait, not on each frame.
    if (motion != bb.MotionType)
        PlayClip(motion);
}

bool AnimStateGoTo::HandleNewAction(const ActionRef& action) {
    if (action.Is<ActionGoTo>()) {
        if (Action)
            Action->SetSuccess();
        // Must come before Initialize, which may release the state again.
        SetFinished(false);
        Initialize(action);
        return true;
    }
    // No draw clip plays on the move: the action is done at once, and the move clip is picked
    // again because it depends on the weapon and its state.
    if (action.Is<ActionWeaponShow>()) {
        action->SetSuccess();
        PlayClip(AnimStateMath::MotionTypeFromSpeed(Owner->BlackBoard));
        return true;
    }
    return false;
}

void AnimStateGoTo::OnDeactivate() {
    if (!AnimName.empty() && AnimEngine->HasClip(AnimName))
        if (ry::AnimationState* clip = AnimEngine->GetState(AnimName))
            clip->SetSpeed(1.0f);
    // Whatever ended the state, an action still held here is reported as a success.
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    Owner->BlackBoard.Speed = 0.0f;
}

}  // namespace game
