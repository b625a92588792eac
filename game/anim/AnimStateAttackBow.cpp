/*
 * Plays one bow shot per ActionAttack: Initialize turns the action's move data into a rotation to
 * blend and two absolute deadlines, FireTime and EndOfStateTime, and Update compares these with
 * the current level time. The rotation is stepped before the arrow check, so the arrow leaves
 * along the facing set in the same update. Initialize serves both activation and a follow-up
 * attack, so it has to reset whatever the previous shot left behind. An empty Action means there
 * is no shot to run, and Update then does nothing.
 */
#include "game/anim/AnimStateAttackBow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"
#include "game/combat/CombatEvents.h"

namespace game {

namespace {

constexpr float kAimSpeed = 180.0f;        // degrees per second towards a target
constexpr float kTrackSpeed = 100.0f;      // degrees per second while tracking it
constexpr float kNoTargetSpeed = 1040.0f;  // degrees per second along AttackDir
constexpr float kPointBlankSqr = 0.01f;
constexpr float kClipFade = 0.1f;
constexpr float kArrowHeight = 1.5f;
constexpr float kArrowSpeed = 15.0f;  // units per second

}  // namespace

void AnimStateAttackBow::OnActivate(const ActionRef& action) {
    SetFinished(false);
    Initialize(action);
}

void AnimStateAttackBow::Initialize(const ActionRef& action) {
    Action = action.As<ActionAttack>();
    SetFinished(false);
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    // An action that brings no move gets the first attack the set offers for the selected weapon
    // and attack type. Without a set the data stays null and the check below fails the action.
    if (!Action->Data)
        if (AnimSet* set = Owner->AnimSet.Get())
            Action->Data =
                ry::Ref<game::AnimAttackData>(set->GetFirstAttackAnim(bb.WeaponSelected, Action->AttackType));
    AnimAttackData = Action->Data.Get();
    StartRotation = Placement->Rotation();
    Action->Hit = false;
    Action->AttackPhaseDone = false;
    if (!AnimAttackData) {
        ry::Log::Error("AnimAttackData == null");
        Action->AttackPhaseDone = true;
        Action->SetFailed();
        // Dropped after SetFailed so that OnDeactivate, which marks a held action as succeeded,
        // cannot overwrite the failure.
        Action = nullptr;
        Release();
        return;
    }

    const ry::Vector3 forward = Owner->Forward();
    if (const Agent* target = Action->Target.Get()) {
        const ry::Vector3 v = target->Position() - Owner->Position();
        ry::Vector3 dir = forward;
        float angle = 0.0f;
        // Closer than 0.1 units (0.01 squared) the offset gives no usable direction, so the facing
        // is kept and the angle stays 0.
        if (ry::Math::SqrMagnitude(v) > kPointBlankSqr) {
            dir = ry::Math::Normalized(v);
            angle = ry::Math::Angle(dir, forward);
        }
        FinalRotation = AnimStateMath::LookOr(dir, StartRotation);
        RotationTime = angle / kAimSpeed;
    } else {
        FinalRotation = AnimStateMath::LookOr(Action->AttackDir, StartRotation);
        RotationTime = ry::Math::Angle(forward, Action->AttackDir) / kNoTargetSpeed;
    }
    // A zero RotationTime must count as finished, because Update divides by it while RotationOk is
    // false.
    RotationOk = RotationTime == 0.0f;
    CurrentRotationTime = 0.0f;

    const float now = AnimStateMath::Now();
    const std::string_view clip = AnimAttackData->AnimName;
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    EndOfStateTime = now + std::max(AnimStateMath::ClipLength(*AnimEngine, clip), AnimAttackData->AttackEndTime);
    FireTime = now + AnimAttackData->HitTime;
    bb.MotionType = E_MotionType::Attack;
}

void AnimStateAttackBow::Update() {
    if (!Action)
        return;
    const float now = AnimStateMath::Now();
    if (const Agent* target = Action->Target.Get()) {
        const ry::Vector3 dir = ry::Math::Normalized(target->Position() - Owner->Position());
        if (dir != ry::Math::Zero()) {
            FinalRotation = ry::Math::LookRotation(dir);
            StartRotation = Placement->Rotation();
            const float angle = ry::Math::Angle(dir, Owner->Forward());
            // The blend restarts from the present facing whenever an angle is left, so one update
            // covers just its own share: 50 degrees give 0.5 s, and a 0.02 s frame then turns
            // about 2 degrees.
            if (angle > 0.0f) {
                RotationTime = angle / kTrackSpeed;
                CurrentRotationTime = 0.0f;
                RotationOk = false;
            }
        }
    }
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, ry::Time::DeltaTime(), RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime));
    }
    // Hit is set before the event goes out, so one action looses one arrow however many updates
    // follow FireTime.
    if (!Action->Hit && FireTime <= now) {
        Action->Hit = true;
        CombatEvents::ArrowLoosed.Emit(ArrowLoosedEvent{Owner, Owner->Position() + ry::Math::Up() * kArrowHeight,
                                                        Owner->Forward(), kArrowSpeed, AnimAttackData->HitDamage});
        Owner->SoundPlay(Owner->AttackHitSound());
    }
    if (EndOfStateTime <= now) {
        Owner->WorldState.SetWSProperty(E_PropKey::E_IDLING, true);
        Release();
    }
}

bool AnimStateAttackBow::HandleNewAction(const ActionRef& action) {
    if (!action.Is<ActionAttack>())
        return false;
    // The running shot is closed as a success before Initialize replaces its handle.
    if (Action)
        Action->SetSuccess();
    Initialize(action);
    return true;
}

void AnimStateAttackBow::OnDeactivate() {
    ry::Time::SetTimeScale(1.0f);
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
