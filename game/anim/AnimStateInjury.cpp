/*
 * Plays a hit reaction made of three clocks that run side by side: the clip's deadline, a turn
 * towards the attacker and a push that dies away. Initialize sets them up, and Update advances the
 * turn and the push until their flags say they are over. The deadline alone ends a running
 * reaction, so a turn still under way by then is cut short.
 */
#include "game/anim/AnimStateInjury.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.1f;
constexpr float kPushShare = 0.5f;   // of the clip
constexpr float kPushScale = 10.0f;  // units per second per unit of Impuls
constexpr float kZeroSqr = 1e-10f;

}  // namespace

void AnimStateInjury::Initialize(const ActionRef& action) {
    Action = action.As<ActionInjury>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    AnimSet* set = Owner->AnimSet.Get();
    const std::string_view clip = set ? set->GetInjuryAnim(Action->FromWeapon, Action->DamageType) : std::string_view();
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    // A missing clip gives length 0: the deadline is already due at the next Update and there is
    // no push.
    const float length = AnimStateMath::ClipLength(*AnimEngine, clip);
    EndOfStateTime = AnimStateMath::Now() + length;
    bb.MotionType = E_MotionType::None;

    MoveTime = kPushShare * length;
    CurrentMoveTime = 0.0f;

    const Agent* attacker = Action->Attacker.Get();
    if (attacker && !Owner->IsPlayer()) {
        StartRotation = Placement->Rotation();
        // An attacker on the very same spot gives no direction, so the turn ends where it started.
        FinalRotation = AnimStateMath::LookOr(attacker->Position() - Owner->Position(), StartRotation);
        RotationProgress = 0.0f;
        RotationOk = false;
    } else {
        RotationOk = true;
    }

    Impuls = Action->Impuls * kPushScale;
    // Marking a push of zero duration as over also keeps Update from dividing by a MoveTime of 0.
    PositionOK = ry::Math::SqrMagnitude(Impuls) < kZeroSqr || MoveTime <= 0.0f;
    bb.MotionType = E_MotionType::Injury;
}

void AnimStateInjury::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStateInjury::Update() {
    if (!Action)
        return;
    const float dt = ry::Time::DeltaTime();
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(RotationProgress, 1.0f, dt * Owner->BlackBoard.RotationSmooth, RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, RotationProgress));
    }
    if (!PositionOK) {
        AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
        // The velocity falls in a straight line. For a clip of 0.8 s the push lasts 0.4 s; 0.1 s
        // into it t is 0.25, and a unit Impuls moves the body at 7.5 units per second.
        const float t = ry::Math::Clamp01(CurrentMoveTime / MoveTime);
        const ry::Vector3 velocity = Impuls * (1.0f - t);
        // A blocked step ends the push, while the clip and the turn go on.
        if (!MoveEx(velocity * dt))
            PositionOK = true;
    }
    if (EndOfStateTime <= AnimStateMath::Now())
        Release();
}

bool AnimStateInjury::HandleNewAction(const ActionRef& action) {
    if (!action.Is<ActionInjury>())
        return false;
    // The old injury is closed before Initialize overwrites the handle, as nothing here could
    // complete it afterwards.
    if (Action)
        Action->SetSuccess();
    SetFinished(false);
    Initialize(action);
    return true;
}

void AnimStateInjury::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    Owner->BlackBoard.MotionType = E_MotionType::None;
}

}  // namespace game
