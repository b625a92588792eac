/*
 * Walks an agent in a direction relative to its facing while turning it towards a target. Update
 * turns first, then eases the speed, moves and tests the ending conditions, in that order. A new
 * ActionCombatMove is taken over in place through Initialize, which restarts the distance and the
 * turn but leaves the speed alone, so chained moves do not start again from a standstill.
 */
#include "game/anim/AnimStateCombatMove.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/ActionIdle.h"
#include "game/agent/ActionWeaponShow.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.2f;
constexpr float kTurnBeforeStepping = 40.0f;  // degrees

}  // namespace

void AnimStateCombatMove::Initialize(const ActionRef& action) {
    Action = action.As<ActionCombatMove>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    // Set first because UpdateTargetRotation uses it as its fallback and leaves it untouched when
    // there is no target.
    FinalRotation = Placement->Rotation();
    UpdateTargetRotation();
    bb.MotionType = E_MotionType::Walk;
    RotationProgress = 0.0f;
    MovedDistance = 0.0f;
    bb.MoveType = E_MoveType::None;
    UpdateMoveType();
}

void AnimStateCombatMove::UpdateMoveType() {
    BlackBoard& bb = Owner->BlackBoard;
    bb.MoveType = Action->MoveType;
    if (AnimSet* set = Owner->AnimSet.Get()) {
        const std::string_view clip =
            set->GetMoveAnim(Action->MotionType, Action->MoveType, bb.WeaponSelected, bb.WeaponState);
        if (!clip.empty())
            CrossFade(clip, kClipFade);
    }
    MaxSpeed = Action->MotionType == E_MotionType::Run ? bb.MaxRunSpeed : bb.MaxCombatMoveSpeed;
}

void AnimStateCombatMove::UpdateTargetRotation() {
    const Agent* target = Action->Target.Get();
    if (!target)
        return;
    const ry::Quaternion current = Placement->Rotation();
    FinalRotation = AnimStateMath::LookOr(target->Position() - Owner->Position(), FinalRotation);
    // The start follows the body and the progress returns to 0, so an update turns dt *
    // RotationSmoothInMove of what is left: 0.02 s at a smoothing of 5 is 10 %, so 60 degrees
    // become 54.
    StartRotation = current;
    if (!AnimStateMath::SameRotation(current, FinalRotation))
        RotationProgress = 0.0f;
}

void AnimStateCombatMove::Update() {
    if (!Action)
        return;
    BlackBoard& bb = Owner->BlackBoard;
    const float dt = ry::Time::DeltaTime();

    UpdateTargetRotation();
    RotationProgress = std::min(RotationProgress + dt * bb.RotationSmoothInMove, 1.0f);
    const ry::Quaternion rotation = ry::Math::Slerp(StartRotation, FinalRotation, RotationProgress);
    Placement->SetRotation(rotation);
    // Leaves before the distance and range tests too, so neither can end the state while a large
    // turn is still under way.
    if (AnimStateMath::RotationAngle(rotation, FinalRotation) > kTurnBeforeStepping)
        return;

    AnimStateMath::SmoothSpeed(bb, MaxSpeed);
    switch (Action->MoveType) {
        case E_MoveType::Forward:
            bb.MoveDir = Owner->Forward();
            break;
        case E_MoveType::Backward:
            bb.MoveDir = -Owner->Forward();
            break;
        case E_MoveType::StrafeLeft:
            bb.MoveDir = -Owner->Right();
            break;
        case E_MoveType::StrafeRight:
            bb.MoveDir = Owner->Right();
            break;
        default:
            break;  // None: whatever MoveDir holds
    }
    const float step = bb.Speed * dt;
    if (!Move(bb.MoveDir * step, true))
        Release();
    // Adds the requested step, not the ground really covered. With steps of 0.04 and a
    // DistanceToMove of 0.1 the third step ends the move, at 0.12.
    MovedDistance += step;
    if (MovedDistance > Action->DistanceToMove)
        Release();
    if (Action->MinDistanceToTarget > bb.DistanceToTarget)
        Release();
}

bool AnimStateCombatMove::HandleNewAction(const ActionRef& action) {
    if (action.Is<ActionCombatMove>()) {
        if (Action)
            Action->SetSuccess();
        SetFinished(false);
        Initialize(action);
        return true;
    }
    if (action.Is<ActionIdle>()) {
        action->SetSuccess();
        SetFinished(true);
        return false;
    }
    if (action.Is<ActionWeaponShow>()) {
        action->SetSuccess();
        // The clip is looked up by weapon state, so it is chosen again; the distance and the turn
        // carry on.
        if (Action)
            UpdateMoveType();
        return true;
    }
    return false;
}

void AnimStateCombatMove::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    Owner->BlackBoard.Speed = 0.0f;
}

}  // namespace game
