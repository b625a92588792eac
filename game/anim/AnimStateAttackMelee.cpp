/*
 * Runs a melee strike as a small state machine: Initialize aims it, and Update dispatches on
 * State, which goes from preparing through attacking to finished. The start and final positions
 * and their move timers serve twice, first for the approach and then, refilled by StartStrike, for
 * the lunge. The strike's deadlines are level times counted from StartStrike, so a long approach
 * delays the hit instead of eating into the clip. The update steps use Action and AnimAttackData
 * unchecked, which is why Update tests Action first and Initialize clears it when there is no move
 * data.
 */
#include "game/anim/AnimStateAttackMelee.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"
#include "game/combat/CombatEvents.h"

namespace game {

namespace {

constexpr float kTurnSpeed = 720.0f;      // degrees per second
constexpr float kApproachSpeed = 20.0f;   // units per second
constexpr float kApproachGate = 20.0f;    // degrees of turn left while the approach waits
constexpr float kPointBlank = 0.1f;       // a target this close gives no direction
constexpr float kBehindGate = 40.0f;      // a target within this angle of the facing...
constexpr float kBehindForwards = 80.0f;  // ...whose facing is this close to ours is struck from behind
constexpr float kClipFade = 0.2f;
constexpr float kStrikeEnds = 0.9f;  // of the clip length

}  // namespace

void AnimStateAttackMelee::OnActivate(const ActionRef& action) {
    SetFinished(false);
    Initialize(action);
}

void AnimStateAttackMelee::Initialize(const ActionRef& action) {
    SetFinished(false);
    State = E_State::E_PREPARING;
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::Attack;

    Action = action.As<ActionAttack>();
    if (!Action) {
        Release();
        return;
    }
    Action->Hit = false;
    Action->AttackPhaseDone = false;
    if (!Action->Data)
        if (AnimSet* set = Owner->AnimSet.Get())
            Action->Data =
                ry::Ref<game::AnimAttackData>(set->GetFirstAttackAnim(bb.WeaponSelected, Action->AttackType));
    AnimAttackData = Action->Data.Get();
    if (!AnimAttackData) {
        ry::Log::Error("AnimAttackData == null");
        // Nothing to strike with: the strike is over before it began.
        Action->AttackPhaseDone = true;
        Action->SetFailed();
        // Cleared so that OnDeactivate does not turn the failure into a success.
        Action = nullptr;
        Release();
        return;
    }

    StartRotation = Placement->Rotation();
    StartPosition = Placement->Position();
    const ry::Vector3 forward = Owner->Forward();
    bool fromBehind = false;
    if (const Agent* target = Action->Target.Get()) {
        const ry::Vector3 v = target->Position() - Owner->Position();
        const float d = ry::Math::Magnitude(v);
        ry::Vector3 dir = forward;
        float angle = 0.0f;
        if (d > kPointBlank) {
            dir = v / d;
            angle = ry::Math::Angle(dir, forward);
            // Both angles must fit: a target 10 degrees off our facing that looks 30 degrees aside
            // from it is struck from behind, while one looking straight at us, 180 degrees apart,
            // is not.
            if (angle < kBehindGate)
                fromBehind = ry::Math::Angle(forward, target->Forward()) < kBehindForwards;
        }
        FinalRotation = AnimStateMath::LookOr(dir, StartRotation);
        // The approach stops at weapon range on the line to the target: from distance 5 with range
        // 2 it covers 3 units, 0.15 s at 20 units per second. An attacker already inside the range
        // stays where it is.
        FinalPosition = d < bb.WeaponRange ? StartPosition : target->Position() - dir * bb.WeaponRange;
        RotationTime = angle / kTurnSpeed;
        MoveTime = ry::Math::Distance(StartPosition, FinalPosition) / kApproachSpeed;
    } else {
        // No target: turn along AttackDir where it points (a zero one keeps the facing).
        FinalRotation = AnimStateMath::LookOr(Action->AttackDir, StartRotation);
        RotationTime = ry::Math::Angle(forward, Action->AttackDir) / kTurnSpeed;
        FinalPosition = StartPosition;
        MoveTime = 0.0f;
    }
    // Zero times are marked done here, since UpdatePreparing divides by them while the flags are
    // false.
    RotationOk = RotationTime == 0.0f;
    PositionOK = MoveTime == 0.0f;
    CurrentRotationTime = 0.0f;
    CurrentMoveTime = 0.0f;
    // Decided once per action, after Action and AnimAttackData are known to be set, and kept until
    // StartStrike reads it.
    Critical = IsCriticalStrike(fromBehind);
    Knockdown = AnimAttackData->HitAreaKnockdown;
}

bool AnimStateAttackMelee::IsCriticalStrike(bool fromBehind) const {
    const Agent* target = Action->Target.Get();
    if (!Owner->IsPlayer() || AnimAttackData->HitCriticalType == E_CriticalHitType::None || !target)
        return false;
    if (!target->BlackBoard.CriticalAllowed || target->IsBlocking() || target->IsInvulnerable() ||
        target->IsKnockedDown())
        return false;
    // A strike from behind that passes the exclusions above is critical without a draw.
    if (fromBehind)
        return true;
    const int draw = ry::Random::Range(0, 100);
    // With a modificator of 0.5, a critical chance of 40 and a target modifier of 1, chance is 20
    // and draws below 20 pass. The comparison is strict, so a chance of 0 fails even against a
    // draw of 0.
    const float chance = AnimAttackData->CriticalModificator * static_cast<float>(Owner->GetCriticalChance()) *
                         target->BlackBoard.CriticalHitModifier;
    return chance > static_cast<float>(draw);
}

void AnimStateAttackMelee::Update() {
    if (!Action)
        return;
    switch (State) {
        case E_State::E_PREPARING:
            UpdatePreparing();
            break;
        case E_State::E_ATTACKING:
            UpdateAttacking();
            break;
        case E_State::E_FINISHED:
            UpdateFinished();
            break;
    }
}

void AnimStateAttackMelee::UpdatePreparing() {
    const float dt = ry::Time::DeltaTime();
    bool approach = true;
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, dt, RotationOk);
        const ry::Quaternion rotation =
            ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime);
        Placement->SetRotation(rotation);
        // Measured after this update's turn, so the approach can begin in the very update that
        // brings the rest down to 20 degrees. Of a 100 degree turn, about 0.14 s long, roughly the
        // first 80 degrees pass without approaching.
        approach = AnimStateMath::RotationAngle(rotation, FinalRotation) <= kApproachGate;
    }
    if (approach && !PositionOK) {
        AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
        if (CurrentMoveTime > 0.0f) {
            // The step runs from where the attacker really stands to the point on the eased curve,
            // so drift from the curve is made up.
            const ry::Vector3 p = Mathfx::Hermite(StartPosition, FinalPosition, CurrentMoveTime / MoveTime);
            if (!Move(p - Placement->Position(), true))
                PositionOK = true;  // blocked: the strike starts from here
        }
    }
    if (RotationOk && PositionOK) {
        State = E_State::E_ATTACKING;
        StartStrike();
    }
}

void AnimStateAttackMelee::StartStrike() {
    const float t0 = AnimStateMath::Now();
    const std::string_view clip = AnimAttackData->AnimName;
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    const float length = AnimStateMath::ClipLength(*AnimEngine, clip);
    HitTime = t0 + AnimAttackData->HitTime;

    StartPosition = Placement->Position();
    FinalPosition = StartPosition + Owner->Forward() * AnimAttackData->MoveDistance;
    MoveTime = AnimAttackData->AttackMoveEndTime - AnimAttackData->AttackMoveStartTime;
    // Starting below zero delays the lunge: with move times 0.2 and 0.5 the timer runs from -0.2,
    // crosses 0 after 0.2 s and reaches MoveTime, 0.3, at 0.5 s.
    CurrentMoveTime = -AnimAttackData->AttackMoveStartTime;

    // With a 1 s clip the state ends 0.9 s after t0. A strike inside a combo with AttackEndTime
    // 0.6 has its phase done at 0.6 s, and E_FINISHED waits out the other 0.3 s.
    EndOfStateTime = t0 + kStrikeEnds * length;
    AttackPhaseTime =
        AnimAttackData->LastAttackInCombo ? t0 + kStrikeEnds * length : t0 + AnimAttackData->AttackEndTime;

    const Agent* target = Action->Target.Get();
    if (target && target->IsAlive()) {
        // Critical takes precedence over Fatality, so at most one event goes out, and it does so
        // as the strike starts, before the hit is resolved.
        if (Critical)
            CombatEvents::FinishingStrike.Emit(FinishingStrikeEvent{Owner, 0.25f, 0.5f, 25.0f, 0.5f, 0.7f});
        else if (Action->AttackType == E_AttackType::Fatality)
            CombatEvents::FinishingStrike.Emit(FinishingStrikeEvent{Owner, 0.25f, 0.7f, 25.0f, 0.65f, 0.8f});
    }
}

void AnimStateAttackMelee::UpdateAttacking() {
    const float now = AnimStateMath::Now();
    CurrentMoveTime += ry::Time::DeltaTime();
    // The lunge and the hit test below still run in this update. UpdateFinished resolves no hit,
    // so HitTime has to be due by now for the strike to land.
    if (AttackPhaseTime < now) {
        Action->AttackPhaseDone = true;
        State = E_State::E_FINISHED;
    }
    // The cap also guards the division: a move with equal start and end times has MoveTime 0,
    // which holds the timer at or below 0 and skips the branch.
    CurrentMoveTime = std::min(CurrentMoveTime, MoveTime);
    if (CurrentMoveTime > 0.0f && CurrentMoveTime <= MoveTime) {
        const ry::Vector3 p = Mathfx::Hermite(StartPosition, FinalPosition, std::min(CurrentMoveTime / MoveTime, 1.0f));
        if (!Move(p - Placement->Position(), false))
            CurrentMoveTime = MoveTime;  // the lunge stops at the obstacle
    }
    // Tested after the lunge step, so reach is measured from the attacker's new position.
    if (!Action->Hit && HitTime <= now) {
        Action->Hit = true;
        ResolveHit();
    }
}

void AnimStateAttackMelee::UpdateFinished() {
    if (EndOfStateTime <= AnimStateMath::Now()) {
        Action->AttackPhaseDone = true;
        Owner->WorldState.SetWSProperty(E_PropKey::E_IDLING, true);
        Release();
    }
}

bool AnimStateAttackMelee::HandleNewAction(const ActionRef& action) {
    if (!action.Is<ActionAttack>())
        return false;
    if (Action) {
        // An interrupted strike is reported as done and successful before its handle is replaced.
        // If its HitTime had not come, its hit is never resolved.
        Action->AttackPhaseDone = true;
        Action->SetSuccess();
    }
    Initialize(action);
    return true;
}

void AnimStateAttackMelee::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
