/*
 * Carries a character through a roll by running a turn and a glide side by side. Initialize fixes
 * the start and end poses and the time spans from the blackboard and the clip length, and Update
 * blends between those poses until the end time passes. A further roll is taken over in place:
 * HandleNewAction closes the old action and runs Initialize again from the current pose.
 */
#include "game/anim/AnimStateRoll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.1f;
constexpr float kTurnSpeed = 1000.0f;  // degrees per second
constexpr float kMoveShare = 0.85f;    // of the clip
constexpr float kStateEnds = 0.9f;     // of the clip

}  // namespace

void AnimStateRoll::Initialize(const ActionRef& action) {
    Action = action.As<ActionRoll>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    // The direction the action came with is overwritten by the blackboard's.
    Action->Direction = bb.DesiredDirection;
    CurrentRotationTime = 0.0f;
    CurrentMoveTime = 0.0f;
    StartRotation = Placement->Rotation();
    StartPosition = Placement->Position();

    ry::Vector3 dir = Action->Direction;
    // With a target 5 units away and a WeaponRange of 2, the end point lies 3 units along the line
    // to it.
    if (const Agent* target = Action->ToTarget.Get()) {
        dir = ry::Math::Normalized(target->Position() - Owner->Position());
        FinalPosition = target->Position() - dir * bb.WeaponRange;
    } else {
        FinalPosition = StartPosition + dir * bb.RollDistance;
    }

    AnimSet* set = Owner->AnimSet.Get();
    const std::string_view clip = set ? set->GetRollAnim(bb.WeaponSelected, bb.WeaponState) : std::string_view();
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    const float length = AnimStateMath::ClipLength(*AnimEngine, clip);

    FinalRotation = AnimStateMath::LookOr(dir, StartRotation);
    // A 90 degree turn takes 0.09 s. A zero time must count as done, since Update divides by
    // RotationTime.
    RotationTime = ry::Math::Angle(dir, Owner->Forward()) / kTurnSpeed;
    RotationOk = RotationTime == 0.0f;

    // A 1 s clip glides for 0.85 s and ends the state at 0.9 s. With no length the glide counts as
    // done, which keeps Update from dividing by zero.
    MoveTime = kMoveShare * length;
    PositionOK = MoveTime <= 0.0f;
    EndOfStateTime = AnimStateMath::Now() + kStateEnds * length;
    bb.MotionType = E_MotionType::Roll;
}

void AnimStateRoll::Update() {
    if (!Action)
        return;
    const float dt = ry::Time::DeltaTime();
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, dt, RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime));
    }
    if (!PositionOK) {
        AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
        const ry::Vector3 p = Mathfx::Hermite(StartPosition, FinalPosition, CurrentMoveTime / MoveTime);
        // When Move returns false the glide is over for this roll, while the turn and the end time
        // carry on.
        if (!Move(p - Placement->Position(), true))
            PositionOK = true;
    }
    if (EndOfStateTime <= AnimStateMath::Now())
        Release();
}

bool AnimStateRoll::HandleNewAction(const ActionRef& action) {
    if (!action.Is<ActionRoll>())
        return false;
    // The old action has to be settled before Initialize overwrites its handle.
    if (Action)
        Action->SetSuccess();
    // A restart runs the new roll to its end, even if the old one was just ending.
    SetFinished(false);
    Initialize(action);
    return true;
}

void AnimStateRoll::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
