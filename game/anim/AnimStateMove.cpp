/*
 * Turns and runs the character in the direction the blackboard asks for. Each ActionMove passes
 * through Initialize, which aims a new turn from the current facing; Update advances that turn,
 * holds back the run until the turn is nearly done, then eases the speed, takes the step and
 * matches the clip to the speed. Speed and MotionType stay on the blackboard between actions, so a
 * stream of new actions does not interrupt the run.
 */
#include "game/anim/AnimStateMove.h"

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
constexpr float kTurnBeforeRunning = 40.0f;  // degrees of turn left at which the character starts to run

}  // namespace

// Restarting the blend on each action makes the turn ease out. With RotationSmooth 10 and frames
// of 0.02 s, a new action per frame closes a fifth of the remaining angle each time: 100 degrees
// become 80, 64, 51, 41 and 33, and the run starts at the fifth.
void AnimStateMove::Initialize(const ActionRef& action) {
    Action = action.As<ActionMove>();
    BlackBoard& bb = Owner->BlackBoard;
    StartRotation = Placement->Rotation();
    // A zero stick direction has no heading: the character keeps the one it has.
    FinalRotation = AnimStateMath::LookOr(bb.DesiredDirection, StartRotation);
    bb.MotionType = AnimStateMath::MotionTypeFromSpeed(bb);
    RotationProgress = 0.0f;
}

void AnimStateMove::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    PlayMotionClip(AnimStateMath::MotionTypeFromSpeed(Owner->BlackBoard));
}

void AnimStateMove::PlayMotionClip(E_MotionType motion) {
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = motion;
    if (AnimSet* set = Owner->AnimSet.Get()) {
        const std::string_view clip = set->GetMoveAnim(motion, E_MoveType::Forward, bb.WeaponSelected, bb.WeaponState);
        if (!clip.empty())
            CrossFade(clip, kClipFade);
    }
}

void AnimStateMove::Update() {
    // Also catches an Initialize that was given some other kind of action and left the handle
    // empty.
    if (!Action || !Action->IsActive()) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    const float dt = ry::Time::DeltaTime();

    RotationProgress = std::min(RotationProgress + dt * bb.RotationSmooth, 1.0f);
    const ry::Quaternion rotation = ry::Math::Slerp(StartRotation, FinalRotation, RotationProgress);
    Placement->SetRotation(rotation);
    // Turn on the spot before running.
    if (AnimStateMath::RotationAngle(rotation, FinalRotation) > kTurnBeforeRunning)
        return;

    // The modifier cannot push the top speed below a walk: with walk 2, run 4 and a modifier of
    // 0.25 the result is 2, not 1.
    MaxSpeed = std::max(bb.MaxWalkSpeed, bb.MaxRunSpeed * bb.MoveSpeedModifier);
    AnimStateMath::SmoothSpeed(bb, MaxSpeed);
    // Written after the check on the turn, so MoveDir keeps its old value while the character
    // turns on the spot.
    bb.MoveDir = bb.DesiredDirection;
    if (!Move(bb.MoveDir * bb.Speed * dt, true))
        Release();

    const E_MotionType motion = AnimStateMath::MotionTypeFromSpeed(bb);
    if (motion != bb.MotionType)
        PlayMotionClip(motion);
}

bool AnimStateMove::HandleNewAction(const ActionRef& action) {
    if (action.Is<ActionMove>()) {
        if (Action)
            Action->SetSuccess();
        SetFinished(false);
        Initialize(action);
        return true;
    }
    // The idle action is completed and this state marked as finished, yet the result is false, so
    // the caller sees the action as not taken.
    if (action.Is<ActionIdle>()) {
        action->SetSuccess();
        SetFinished(true);
        return false;
    }
    // The weapon change is accepted without a clip of its own; replaying the move clip picks the
    // one that fits the weapon now.
    if (action.Is<ActionWeaponShow>()) {
        action->SetSuccess();
        PlayMotionClip(AnimStateMath::MotionTypeFromSpeed(Owner->BlackBoard));
        return true;
    }
    return false;
}

void AnimStateMove::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    // The next state starts from a standstill.
    Owner->BlackBoard.Speed = 0.0f;
}

}  // namespace game
