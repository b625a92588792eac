/*
 * Runs a guard as a chain of timed phases: raise, hold, absorb a blow if one comes, lower. Update
 * compares the level time with EndOfStateTime to pick the next phase, while HandleNewAction can
 * cut in with a blow. The turn and the push-back run on their own timers beside the phase, so
 * either may still be going when the phase changes. BlockEndTime is fixed at the start, so
 * absorbing blows does not lengthen the guard.
 */
#include "game/anim/AnimStateBlocking.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.05f;
constexpr float kPhaseEnds = 0.9f;     // of a clip
constexpr float kAimSpeed = 500.0f;    // degrees per second when a phase starts
constexpr float kTrackSpeed = 100.0f;  // degrees per second towards a moving attacker
constexpr float kPointBlankSqr = 0.01f;
constexpr float kAbsorbPush = 0.75f;        // units
constexpr float kAbsorbPushTime = 0.1f;     // seconds
constexpr float kBreakPush = 2.0f;          // units
constexpr float kBreakPushShare = 0.8f;     // of the Failed clip
constexpr float kHeldStep = 0.5f;           // units away from the attacker when the guard is held...
constexpr float kHeldStepPerSecond = 0.5f;  // ...and per second while it stays held

}  // namespace

// Returns 0 when there is no AnimSet or no clip for this block and weapon. Callers add a share of
// the length to the current time, so a missing clip makes a timed phase end at the next update
// instead of hanging.
float AnimStateBlocking::PlayBlockClip(E_BlockState block) {
    AnimSet* set = Owner->AnimSet.Get();
    const std::string_view clip = set ? set->GetBlockAnim(block, Owner->BlackBoard.WeaponSelected) : std::string_view();
    if (clip.empty())
        return 0.0f;
    CrossFade(clip, kClipFade);
    return AnimStateMath::ClipLength(*AnimEngine, clip);
}

ry::Vector3 AnimStateBlocking::AimAtAttacker() {
    const ry::Vector3 forward = Owner->Forward();
    ry::Vector3 dir = forward;
    float angle = 0.0f;
    if (const Agent* attacker = ActionBlock ? ActionBlock->Attacker.Get() : nullptr) {
        const ry::Vector3 v = attacker->Position() - Owner->Position();
        // Closer than 0.1 units (0.01 squared) there is no useful direction to aim along, so the
        // current forward is kept and no turn is needed.
        if (ry::Math::SqrMagnitude(v) > kPointBlankSqr) {
            dir = ry::Math::Normalized(v);
            angle = ry::Math::Angle(dir, forward);
        }
    }
    StartRotation = Placement->Rotation();
    FinalRotation = AnimStateMath::LookOr(dir, StartRotation);
    RotationTime = angle / kAimSpeed;
    CurrentRotationTime = 0.0f;
    // A zero RotationTime has to count as finished, because Update divides by it. For 90 degrees
    // the time is 90 / 500 = 0.18 s.
    RotationOk = RotationTime == 0.0f;
    return dir;
}

void AnimStateBlocking::Initialize(const ActionRef& action) {
    // The type needs its namespace here because the member of the same name hides it inside the
    // class.
    ActionBlock = action.As<game::ActionBlock>();
    if (!ActionBlock) {
        Release();
        return;
    }
    AimAtAttacker();
    const Agent* attacker = ActionBlock->Attacker.Get();
    // Taken once and not refreshed, so the steps back in E_BLOCK keep this line even when the
    // attacker walks round.
    MoveDir = attacker ? Owner->Position() - attacker->Position() : ry::Math::Zero();
    MoveTime = 0.0f;
    PositionOK = true;
    CurrentRotationTime = 0.0f;
    CurrentMoveTime = 0.0f;
    const float now = AnimStateMath::Now();
    EndOfStateTime = now + kPhaseEnds * PlayBlockClip(E_BlockState::Start);
    State = E_State::E_START;
    // Counts from the start of the raise, not of the hold: with Time 2 and a 0.5 s Start clip, the
    // hold begins after 0.45 s and lasts about 1.55 s.
    BlockEndTime = now + ActionBlock->Time;
}

void AnimStateBlocking::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::Block;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

bool AnimStateBlocking::HandleNewAction(const ActionRef& action) {
    if (action.Is<game::ActionBlock>()) {
        ry::Log::Error("obsolete AgentActionBlock arrived");
        action->SetFailed();
        return true;
    }
    if (ActionHandle<game::ActionDamageBlocked> blow = action.As<game::ActionDamageBlocked>()) {
        // A newer blow takes over from one still being absorbed.
        if (ActionDamageBlocked)
            ActionDamageBlocked->SetSuccess();
        ActionDamageBlocked = std::move(blow);
        if (ActionDamageBlocked->BreakBlock)
            BreakBlock();
        else
            AbsorbHit();
        return true;
    }
    return false;
}

void AnimStateBlocking::AbsorbHit() {
    const float length = PlayBlockClip(E_BlockState::HitBlocked);
    const ry::Vector3 dir = AimAtAttacker();
    StartPosition = Placement->Position();
    // The direction points at the attacker, so subtracting it pushes the defender away. The
    // distance is covered in 0.1 s, whatever the clip's length.
    FinalPosition = StartPosition - dir * kAbsorbPush;
    MoveTime = kAbsorbPushTime;
    CurrentMoveTime = 0.0f;
    PositionOK = false;
    State = E_State::E_BLOCK_HIT;
    EndOfStateTime = AnimStateMath::Now() + kPhaseEnds * length;
    Owner->BlackBoard.MotionType = E_MotionType::BlockingAttack;
}

void AnimStateBlocking::BreakBlock() {
    const float length = PlayBlockClip(E_BlockState::Failed);
    const ry::Vector3 dir = AimAtAttacker();
    StartPosition = Placement->Position();
    FinalPosition = StartPosition - dir * kBreakPush;
    // The push ends before the phase does: with a 1 s clip it is over after 0.8 s and the state is
    // released at 0.9 s.
    MoveTime = kBreakPushShare * length;
    CurrentMoveTime = 0.0f;
    // Without a Failed clip MoveTime is 0; the push is then skipped, as Update would divide by
    // zero.
    PositionOK = MoveTime <= 0.0f;
    State = E_State::E_END;
    EndOfStateTime = AnimStateMath::Now() + kPhaseEnds * length;
    Owner->BlackBoard.MotionType = E_MotionType::Injury;
}

void AnimStateBlocking::HoldGuard() {
    PlayBlockClip(E_BlockState::Loop);
    State = E_State::E_BLOCK;
    // Goes back to the original deadline rather than starting a new one. If it has already passed,
    // the next update lowers the guard.
    EndOfStateTime = BlockEndTime;
    Owner->BlackBoard.MotionType = E_MotionType::Block;
    m_FirstHeldUpdate = true;
}

void AnimStateBlocking::LowerGuard() {
    EndOfStateTime = AnimStateMath::Now() + kPhaseEnds * PlayBlockClip(E_BlockState::End);
    Owner->BlackBoard.MotionType = E_MotionType::None;
    State = E_State::E_END;
}

void AnimStateBlocking::Update() {
    if (!ActionBlock)
        return;
    const float dt = ry::Time::DeltaTime();
    const float now = AnimStateMath::Now();

    // Keep facing a moving attacker.
    if (const Agent* attacker = ActionBlock->Attacker.Get()) {
        const ry::Vector3 dir = ry::Math::Normalized(attacker->Position() - Owner->Position());
        if (dir != ry::Math::Zero()) {
            FinalRotation = ry::Math::LookRotation(dir);
            StartRotation = Placement->Rotation();
            const float angle = ry::Math::Angle(dir, Owner->Forward());
            if (angle > 0.0f) {
                // Restarted from the present rotation whenever an angle is left, so the share
                // turned is dt * 100 / angle: with 50 degrees left and a 0.02 s frame, 0.02 / 0.5
                // = 4 %, about 2 degrees.
                RotationTime = angle / kTrackSpeed;
                CurrentRotationTime = 0.0f;
                RotationOk = false;
            }
        }
    }
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, dt, RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime));
    }
    if (!PositionOK) {
        AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
        // Move takes an offset, so the point on the eased path is compared with where the body
        // really is. A refused step ends only the push; the phase keeps its own end time.
        const ry::Vector3 p = Mathfx::Sinerp(StartPosition, FinalPosition, CurrentMoveTime / MoveTime);
        if (!Move(p - Placement->Position(), true))
            PositionOK = true;
    }

    switch (State) {
        case E_State::E_START:
            if (EndOfStateTime <= now)
                HoldGuard();
            break;
        case E_State::E_BLOCK: {
            if (EndOfStateTime <= now)
                LowerGuard();
            // Stepping back from the attacker: half a unit as the guard is held, then a slow drift
            // for as long as it stays held.
            const float step = m_FirstHeldUpdate ? kHeldStep : kHeldStepPerSecond * dt;
            m_FirstHeldUpdate = false;
            Move(ry::Math::Normalized(MoveDir) * step, true);
            break;
        }
        case E_State::E_BLOCK_HIT:
            if (EndOfStateTime <= now) {
                if (now < BlockEndTime)
                    HoldGuard();
                else
                    LowerGuard();
                if (ActionDamageBlocked) {
                    ActionDamageBlocked->SetSuccess();
                    ActionDamageBlocked = nullptr;
                }
            }
            break;
        case E_State::E_END:
            if (EndOfStateTime <= now)
                Release();
            break;
    }
}

void AnimStateBlocking::OnDeactivate() {
    // E_END leaves the blow's action open, so after a broken block it is completed here, as is a
    // blow whose absorbing was interrupted.
    if (ActionDamageBlocked) {
        ActionDamageBlocked->SetSuccess();
        ActionDamageBlocked = nullptr;
    }
    if (ActionBlock) {
        ActionBlock->SetSuccess();
        ActionBlock = nullptr;
    }
    Owner->BlackBoard.MotionType = E_MotionType::None;
}

}  // namespace game
