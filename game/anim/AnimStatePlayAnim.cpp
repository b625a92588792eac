/*
 * Plays one clip to near its end, either the one named by an ActionPlayAnim or the idle action
 * clip of the current weapon. Initialize picks the clip and sets the deadline, and Update turns
 * the character towards its desired target, if it has one, until that deadline. Action holds the
 * general reference because two kinds of action lead here. Its outcome depends on the way out:
 * Fail reports a failure, OnDeactivate a success.
 */
#include "game/anim/AnimStatePlayAnim.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/ActionPlayAnim.h"
#include "game/agent/ActionPlayIdleAnim.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kStateEnds = 0.9f;     // of the clip
constexpr float kTrackSpeed = 100.0f;  // degrees per second

}  // namespace

// The handle is emptied before the release, so OnDeactivate finds no action and cannot report the
// failed one as a success.
void AnimStatePlayAnim::Fail() {
    if (Action) {
        Action->SetFailed();
        Action = nullptr;
    }
    Release();
}

void AnimStatePlayAnim::Initialize(const ActionRef& action) {
    // Stored before the checks, because Fail reports through this member.
    Action = action;
    std::string_view clip;
    if (ActionHandle<ActionPlayAnim> play = action.As<ActionPlayAnim>()) {
        clip = play->AnimName;
        LookAtTarget = false;
    } else if (action.Is<ActionPlayIdleAnim>()) {
        const BlackBoard& bb = Owner->BlackBoard;
        AnimSet* set = Owner->AnimSet.Get();
        clip = set ? set->GetIdleActionAnim(bb.WeaponSelected, bb.WeaponState) : std::string_view();
        LookAtTarget = true;
    } else {
        Fail();
        return;
    }
    if (clip.empty()) {
        Fail();
        return;
    }
    if (!AnimEngine->HasClip(clip)) {
        ry::Log::Error(Owner->GetGameObject().Name() + ": AnimStatePlayAnim has no clip '" + std::string(clip) + "'");
        Fail();
        return;
    }
    // Drops a turn left over from an earlier clip; Update starts a new one if there is a target.
    RotationOk = true;
    AnimEngine->Play(clip);
    // A clip of 2 s ends the state after 1.8 s.
    EndOfStateTime = AnimStateMath::Now() + kStateEnds * AnimStateMath::ClipLength(*AnimEngine, clip);
}

void AnimStatePlayAnim::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::AnimationDrive;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStatePlayAnim::Update() {
    if (!Action)
        return;
    // The turn is set up anew on each frame from the facing of that moment, which lets it follow a
    // moving target at a steady pace. With 50 degrees left RotationTime is 0.5 s, so a frame of
    // 0.02 s covers 4 percent of it, about 2 degrees.
    if (const Agent* target = Owner->BlackBoard.DesiredTarget.Get()) {
        const ry::Vector3 dir = ry::Math::Normalized(target->Position() - Owner->Position());
        if (dir != ry::Math::Zero()) {
            FinalRotation = ry::Math::LookRotation(dir);
            StartRotation = Placement->Rotation();
            const float angle = ry::Math::Angle(dir, Owner->Forward());
            // Skipping an angle of 0 keeps RotationTime above 0 whenever a turn is pending, and
            // the division below relies on that.
            if (angle > 0.0f) {
                RotationTime = angle / kTrackSpeed;
                CurrentRotationTime = 0.0f;
                RotationOk = false;
            }
        }
    }
    // Kept apart from the target check, so a turn already begun is completed even if the target is
    // gone.
    if (!RotationOk) {
        AnimStateMath::AdvancePhase(CurrentRotationTime, RotationTime, ry::Time::DeltaTime(), RotationOk);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, CurrentRotationTime / RotationTime));
    }
    if (EndOfStateTime <= AnimStateMath::Now())
        Release();
}

bool AnimStatePlayAnim::HandleNewAction(const ActionRef& action) {
    // One scripted clip at a time: a second one is refused (and taken here, so it does not restart
    // this one).
    if (Action && action.Is<ActionPlayAnim>()) {
        action->SetFailed();
        return true;
    }
    // An ActionPlayIdleAnim also ends up here and is left to the caller.
    return false;
}

void AnimStatePlayAnim::OnDeactivate() {
    LookAtTarget = false;
    // Reached with an action when the clip ran its course or another state took over; both count
    // as a success.
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
