/*
 * Plays a death clip while sliding and turning the body, each with its own progress and end flag.
 * Initialize works out the start and end of both, Update moves the body along them, and EndSlide
 * is the one place that ends the slide and switches the collisions off. Once both are over, Update
 * changes nothing more.
 */
#include "game/anim/AnimStateDeath.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.1f;
constexpr float kSlideShare = 0.6f;  // of the clip
constexpr float kZeroSqr = 1e-10f;

}  // namespace

void AnimStateDeath::Initialize(const ActionRef& action) {
    Action = action.As<ActionDeath>();
    BlackBoard& bb = Owner->BlackBoard;
    AnimSet* set = Owner->AnimSet.Get();
    // Without an ActionDeath the state still runs, as a front katana death with no slide.
    const E_WeaponType weapon = Action ? Action->FromWeapon : E_WeaponType::Katana;
    const E_DamageType damage = Action ? Action->DamageType : E_DamageType::Front;
    const std::string_view clip = set ? set->GetDeathAnim(weapon, damage) : std::string_view();
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    bb.MotionType = E_MotionType::None;
    StartPosition = Placement->Position();

    const Agent* attacker = Action ? Action->Attacker.Get() : nullptr;
    if (attacker) {
        const ry::Vector3 attackerForward = attacker->Forward();
        FinalPosition = StartPosition + attackerForward;
        StartRotation = Placement->Rotation();
        // Turns against the attacker's facing rather than towards its position, so the result does
        // not depend on where the two stand.
        FinalRotation = AnimStateMath::LookOr(-attackerForward, StartRotation);
        RotationOk = false;
        RotationProgress = 0.0f;
    } else {
        FinalPosition = StartPosition + (Action ? Action->Impuls : ry::Math::Zero());
        RotationOk = true;
    }
    PositionOK = false;
    CurrentMoveTime = 0.0f;
    // A 2 s clip gives a slide of 1.2 s.
    MoveTime = kSlideShare * AnimStateMath::ClipLength(*AnimEngine, clip);
    bb.MotionType = E_MotionType::Death;

    // The body stops blocking others once it has slid to where it falls (at once when it does not
    // slide): a controller whose collisions are off cannot slide along the ground.
    m_CollisionsOff = false;
    // Has to come after the flags above are reset, or they would undo EndSlide. It also keeps a
    // MoveTime of 0 out of the division in Update.
    if (ry::Math::SqrMagnitude(FinalPosition - StartPosition) < kZeroSqr || MoveTime <= 0.0f)
        EndSlide();
}

void AnimStateDeath::EndSlide() {
    PositionOK = true;
    // EndSlide may be called again without harm: the collisions are switched off once per death.
    if (!m_CollisionsOff) {
        Owner->DisableCollisions();
        m_CollisionsOff = true;
    }
}

void AnimStateDeath::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStateDeath::Update() {
    const float dt = ry::Time::DeltaTime();
    if (!RotationOk) {
        // StartRotation stays fixed during the turn, so the turn has a definite length: at a
        // RotationSmooth of 4 it takes 1 / 4 = 0.25 s.
        RotationProgress = std::min(RotationProgress + dt * Owner->BlackBoard.RotationSmooth, 1.0f);
        if (RotationProgress >= 1.0f)
            RotationOk = true;
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, RotationProgress));
    }
    if (!PositionOK) {
        CurrentMoveTime += dt;
        bool done = false;
        if (CurrentMoveTime >= MoveTime) {
            CurrentMoveTime = MoveTime;
            done = true;
        }
        const ry::Vector3 p = Mathfx::Sinerp(StartPosition, FinalPosition, std::min(CurrentMoveTime / MoveTime, 1.0f));
        // A blocked body gives up the rest of the slide and stays where it is, which also switches
        // its collisions off early.
        if (!Move(p - Placement->Position(), true))
            done = true;
        if (done)
            EndSlide();
    }
}

bool AnimStateDeath::HandleNewAction(const ActionRef& action) {
    // The dead take nothing more: a second death, an injury from an arrow in flight, an order.
    action->SetFailed();
    return true;
}

void AnimStateDeath::OnDeactivate() {
    // Only a restart of the whole machine deactivates a death.
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
