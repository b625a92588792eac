/*
 * Lines a character up with an object and then holds it through the use clip. Initialize sets the
 * start and end poses, Update blends to them in E_PREPARING_FOR_USE, and once both the turn and
 * the step are done StartUse begins the clip and sets the end time. From then on E_USING only
 * waits for that time. Release is overridden to detach the character before the state finishes.
 */
#include "game/anim/AnimStateUseLever.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/agent/UsableObject.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kAlignTime = 0.1f;  // seconds to step onto the entry point
constexpr float kClipFade = 0.1f;

}  // namespace

void AnimStateUseLever::Initialize(const ActionRef& action) {
    Action = action.As<ActionUseLever>();
    if (!Action) {
        Release();
        return;
    }
    const UsableObject* object = Action->InterObj.Get();
    if (!object) {
        ry::Log::Error(Owner->GetGameObject().Name() +
                       ": AnimStateUseLever got an ActionUseLever without its "
                       "TriggerObject");
        // The handle is cleared after SetFailed so that OnDeactivate does not turn the failure
        // into a success.
        Action->SetFailed();
        Action = nullptr;
        Release();
        return;
    }
    StartPosition = Owner->Position();
    StartRotation = ry::Math::LookRotation(Owner->Forward());
    // An object without an entry point is used from where the hero stands.
    if (const ry::Transform* entry = object->GetEntryTransform()) {
        FinalPosition = entry->Position();
        // LookOr is given the start rotation as its fallback for the entry point's forward.
        FinalRotation = AnimStateMath::LookOr(entry->Forward(), StartRotation);
    } else {
        FinalPosition = StartPosition;
        FinalRotation = StartRotation;
    }
    // All progress is reset here because the same state object serves one use after another.
    RotationOk = false;
    PositionOK = false;
    RotationProgress = 0.0f;
    CurrentMoveTime = 0.0f;
    MoveTime = kAlignTime;
    State = E_State::E_PREPARING_FOR_USE;
}

void AnimStateUseLever::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStateUseLever::Update() {
    if (!Action)
        return;
    if (State == E_State::E_PREPARING_FOR_USE) {
        const float dt = ry::Time::DeltaTime();
        if (!RotationOk) {
            // The goal is 1 and the step is scaled by RotationSmooth, so the turn has its own
            // pace, apart from kAlignTime. At RotationSmooth 5, a 0.02 s frame adds 0.1.
            AnimStateMath::AdvancePhase(RotationProgress, 1.0f, dt * Owner->BlackBoard.RotationSmooth, RotationOk);
            Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, RotationProgress));
        }
        if (!PositionOK) {
            AnimStateMath::AdvancePhase(CurrentMoveTime, MoveTime, dt, PositionOK);
            const ry::Vector3 p =
                Mathfx::Sinerp(StartPosition, FinalPosition, std::min(CurrentMoveTime / MoveTime, 1.0f));
            // When Move returns false the step counts as done, so a hero that cannot reach the
            // entry point still goes on to use the object from where it stopped.
            if (!Move(p - Placement->Position(), true))
                PositionOK = true;
        }
        if (RotationOk && PositionOK) {
            State = E_State::E_USING;
            StartUse();
        }
    }
    // State is tested first because EndOfStateTime is set only by StartUse and may still hold the
    // time of an earlier use. As this is not an else branch, a use with no length ends in the
    // frame it starts.
    if (State == E_State::E_USING && EndOfStateTime <= AnimStateMath::Now())
        Release();
}

void AnimStateUseLever::StartUse() {
    AnimSet* set = Owner->AnimSet.Get();
    const std::string_view clip =
        set ? set->GetUseAnim(E_InteractionObjects::UseLever, Action->Interaction) : std::string_view();
    const UsableObject* object = Action->InterObj.Get();
    const float objectLength = object ? object->ObjectAnimLength() : 0.0f;
    // The longer clip decides: 1.2 s for the character and 2 s for the object hold the state for 2
    // s. An object that has gone by now counts as 0.
    EndOfStateTime = AnimStateMath::Now() + std::max(AnimStateMath::ClipLength(*AnimEngine, clip), objectLength);
    if (!clip.empty())
        CrossFade(clip, kClipFade);
    Owner->BlackBoard.MotionType = E_MotionType::None;
}

// The early exits in Initialize come through here as well, so the parent is dropped on those paths
// too.
void AnimStateUseLever::Release() {
    // Off whatever carried the hero during the use (a lift's root).
    if (Placement->Parent())
        Placement->SetParent(nullptr);
    AnimState::Release();
}

bool AnimStateUseLever::HandleNewAction(const ActionRef& action) {
    // One lever at a time: a second use is refused (and taken here, so it does not restart this one).
    if (Action && action.Is<ActionUseLever>()) {
        // Only the incoming action is failed; the running one and its timing stay untouched.
        action->SetFailed();
        return true;
    }
    return false;
}

void AnimStateUseLever::OnDeactivate() {
    // An action still held here is reported as a success, even if the use was cut short.
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
