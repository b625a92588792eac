/*
 * Runs a knockdown as a chain of phases: falling, lying and getting up, each lasting until
 * EndOfStateTime, when Update starts the next clip and sets the next deadline. The turn and the
 * slide have clocks of their own, set in Initialize from the attacker's direction and the length
 * of the fall clip. An ActionDeath breaks the chain through DieOnTheGround, after which Update no
 * longer changes anything. SetCollisions remembers whether this state switched the collisions off,
 * so that they come back on exactly when they should.
 */
#include "game/anim/AnimStateKnockdown.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kFallFade = 0.05f;
constexpr float kDeathFade = 0.1f;
// Phases end a little before their clip does, so the next cross-fade starts while the old clip is
// still moving.
constexpr float kPhaseEnds = 0.9f;   // of a clip
constexpr float kSlideShare = 0.4f;  // of the fall clip
constexpr float kAimSpeed = 500.0f;  // degrees per second
constexpr float kPointBlankSqr = 0.01f;

}  // namespace

// Returns 0 when the set has no clip for the phase, which makes a deadline built from it due at
// once, so the chain does not stall.
float AnimStateKnockdown::PlayClip(E_KnockdownState phase, float fade) {
    AnimSet* set = Owner->AnimSet.Get();
    const std::string_view clip =
        set ? set->GetKnockdowAnim(phase, Owner->BlackBoard.WeaponSelected) : std::string_view();
    if (clip.empty())
        return 0.0f;
    CrossFade(clip, fade);
    return AnimStateMath::ClipLength(*AnimEngine, clip);
}

// The flag pairs each disable with one enable: repeated calls do nothing, and switching on has no
// effect unless this state switched off before.
void AnimStateKnockdown::SetCollisions(bool on) {
    if (on && m_CollisionsOff) {
        Owner->EnableCollisions();
        m_CollisionsOff = false;
    } else if (!on && !m_CollisionsOff) {
        Owner->DisableCollisions();
        m_CollisionsOff = true;
    }
}

void AnimStateKnockdown::Initialize(const ActionRef& action) {
    Action = action.As<ActionKnockdown>();
    if (!Action) {
        Release();
        return;
    }
    const float length = PlayClip(E_KnockdownState::Down, kFallFade);
    StartRotation = Placement->Rotation();
    StartPosition = Placement->Position();
    const ry::Vector3 forward = Owner->Forward();
    ry::Vector3 dir = forward;
    float angle = 0.0f;
    if (const Agent* attacker = Action->Attacker.Get()) {
        const ry::Vector3 v = attacker->Position() - Owner->Position();
        // Within 0.1 units of the attacker the direction means little, so the character keeps its
        // facing and falls without a turn.
        if (ry::Math::SqrMagnitude(v) > kPointBlankSqr) {
            dir = ry::Math::Normalized(v);
            angle = ry::Math::Angle(dir, forward);
        }
    }
    FinalRotation = AnimStateMath::LookOr(dir, StartRotation);
    // A knockdown that ended in death leaves this flag set, so a new one has to clear it.
    m_CollisionsOff = false;
    // A turn of 90 degrees takes 0.18 s. An angle of 0 counts as done at once, which also keeps
    // Update from dividing by a RotationTime of 0.
    RotationTime = angle / kAimSpeed;
    RotationOk = RotationTime == 0.0f;
    CurrentRotationTime = 0.0f;
    // Impuls is used as an offset in units here, not as a velocity.
    FinalPosition = StartPosition + Action->Impuls;
    MoveTime = kSlideShare * length;
    CurrentMoveTime = 0.0f;
    PositionOK = MoveTime <= 0.0f;
    EndOfStateTime = AnimStateMath::Now() + kPhaseEnds * length;
    State = E_State::Start;
    // Counted from the end of the fall: with a fall clip of 1 s and a Time of 2 s the character
    // starts to get up 2.9 s after the hit.
    KnockdownEndTime = EndOfStateTime + Action->Time;
}

void AnimStateKnockdown::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::Knockdown;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStateKnockdown::Update() {
    if (!Action || State == E_State::Death)
        return;
    const float dt = ry::Time::DeltaTime();
    const float now = AnimStateMath::Now();
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, dt, RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime));
    }
    if (!PositionOK) {
        AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
        // The step is the gap between the curve and the actual position, so small deviations do
        // not add up over the slide.
        const ry::Vector3 p = Mathfx::Sinerp(StartPosition, FinalPosition, CurrentMoveTime / MoveTime);
        if (!Move(p - Placement->Position(), true))
            PositionOK = true;
    }
    if (EndOfStateTime > now)
        return;
    switch (State) {
        case E_State::Start:
            PlayClip(E_KnockdownState::Loop, kFallFade);
            State = E_State::Loop;
            // Uses the time fixed in Initialize instead of counting from now, so a late frame does
            // not lengthen the lying phase.
            EndOfStateTime = KnockdownEndTime;
            SetCollisions(false);
            break;
        case E_State::Loop:
            EndOfStateTime = now + kPhaseEnds * PlayClip(E_KnockdownState::Up, kFallFade);
            State = E_State::End;
            SetCollisions(true);
            break;
        case E_State::Fatality:
            if (ActionDeath) {
                ActionDeath->SetSuccess();
                ActionDeath = nullptr;
            }
            DieOnTheGround();
            break;
        case E_State::End:
            Release();
            break;
        case E_State::Death:
            break;
    }
}

void AnimStateKnockdown::DieOnTheGround() {
    EndOfStateTime = AnimStateMath::Now() + kPhaseEnds * PlayClip(E_KnockdownState::Fatality, kDeathFade);
    if (ActionDeath)
        ActionDeath->SetSuccess();
    // From here Update returns at once and HandleNewAction refuses whatever arrives.
    State = E_State::Death;
    Owner->BlackBoard.MotionType = E_MotionType::Death;
    // A body dead on the ground stops blocking others, as any dead body does.
    SetCollisions(false);
}

bool AnimStateKnockdown::HandleNewAction(const ActionRef& action) {
    // Dead on the ground is as final as any death.
    if (State == E_State::Death) {
        action->SetFailed();
        return true;
    }
    // A second knockdown is failed but counts as handled, so the first one runs on undisturbed.
    if (action.Is<ActionKnockdown>()) {
        ry::Log::Error("obsolete AgentActionBlock arrived");
        action->SetFailed();
        return true;
    }
    // The type needs its namespace because the member ActionDeath hides it inside this class. The
    // handle is stored first, since DieOnTheGround completes it.
    if (ActionHandle<game::ActionDeath> death = action.As<game::ActionDeath>()) {
        ActionDeath = std::move(death);
        DieOnTheGround();
        return true;
    }
    return false;
}

void AnimStateKnockdown::OnDeactivate() {
    if (ActionDeath) {
        ActionDeath->SetSuccess();
        ActionDeath = nullptr;
    }
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
    // Taken out of the knockdown while lying (an injury took over): the body blocks again.
    if (State != E_State::Death)
        SetCollisions(true);
    Owner->BlackBoard.MotionType = E_MotionType::None;
}

}  // namespace game
