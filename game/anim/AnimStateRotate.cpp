/*
 * Turns a character on the spot while a side-specific turn clip loops. Initialize picks the
 * facing, the clip and two separate times: RotationTime for the turn itself and EndOfStateTime for
 * the state, rounded up to whole clip loops. Update eases the rotation over the first and releases
 * the state at the second. A new rotate action replaces the running one and starts from the
 * rotation reached so far.
 */
#include "game/anim/AnimStateRotate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agent/Agent.h"
#include "game/agent/Mathfx.h"
#include "game/anim/AnimSet.h"
#include "game/anim/AnimStateMath.h"

namespace game {

namespace {

constexpr float kClipFade = 0.02f;
constexpr float kTargetLead = 0.5f;  // seconds of the target's motion the turn aims ahead

}  // namespace

void AnimStateRotate::Initialize(const ActionRef& action) {
    Action = action.As<ActionRotate>();
    if (!Action) {
        Release();
        return;
    }
    BlackBoard& bb = Owner->BlackBoard;
    CurrentRotationTime = 0.0f;
    StartRotation = Placement->Rotation();

    const ry::Vector3 forward = Owner->Forward();
    ry::Vector3 direction = forward;
    // The aim point is the target's position plus half a second of its motion: at Speed 4 it lies
    // 2 units ahead along MoveDir. With neither a target nor a non-zero Direction, the current
    // forward stays as the goal.
    if (const Agent* target = Action->Target.Get()) {
        const BlackBoard& targetBb = target->BlackBoard;
        const ry::Vector3 ahead = target->Position() + targetBb.MoveDir * targetBb.Speed * kTargetLead;
        direction = ry::Math::Normalized(ahead - Owner->Position());
    } else if (ry::Math::Normalized(Action->Direction) != ry::Math::Zero()) {
        direction = Action->Direction;
    }

    // A goal exactly ahead or behind gives a dot product of zero and so takes the left clip.
    const E_RotationType side =
        ry::Math::Dot(direction, Owner->Right()) > 0.0f ? E_RotationType::Right : E_RotationType::Left;
    AnimSet* set = Owner->AnimSet.Get();
    AnimName = set ? set->GetRotateAnim(bb.MotionType, side) : std::string_view();
    if (!AnimName.empty())
        CrossFade(AnimName, kClipFade);

    FinalRotation = AnimStateMath::LookOr(direction, StartRotation);
    // RotationSmooth is a divisor below, so zero or less is logged and treated as a turn that
    // takes no time.
    if (bb.RotationSmooth <= 0.0f) {
        ry::Log::Error(Owner->GetGameObject().Name() + ": AnimStateRotate needs a positive RotationSmooth, not " +
                       std::to_string(bb.RotationSmooth) + "; the turn is skipped");
        RotationTime = 0.0f;
    } else {
        // RotationSmooth counts full turns per second: at 0.5, a 90 degree turn takes 90 / 180 =
        // 0.5 s.
        RotationTime = ry::Math::Angle(direction, forward) / (bb.RotationSmooth * 360.0f);
    }
    // Leaving here also means that Update has no zero RotationTime to divide by.
    if (RotationTime == 0.0f) {
        EndOfStateTime = AnimStateMath::Now();
        Release();
        return;
    }
    // The clip plays a whole number of times.
    const float length = AnimStateMath::ClipLength(*AnimEngine, AnimName);
    // A 0.5 s turn with a 0.4 s clip needs two loops, so the state lasts 0.8 s. Without a clip
    // length it lasts as long as the turn.
    const float loops = length > 0.0f ? std::ceil(RotationTime / length) * length : RotationTime;
    EndOfStateTime = AnimStateMath::Now() + loops;
}

void AnimStateRotate::OnActivate(const ActionRef& action) {
    AnimState::OnActivate(action);
    BlackBoard& bb = Owner->BlackBoard;
    // Initialize picks the turn clip by MotionType, so it has to have run before this line clears
    // the value.
    bb.MotionType = E_MotionType::None;
    bb.MoveDir = ry::Math::Zero();
    bb.Speed = 0.0f;
}

void AnimStateRotate::Update() {
    if (!Action)
        return;
    if (RotationTime > 0.0f) {
        // The clamp to RotationTime keeps the blend at 1 while the clip plays out its last loop.
        CurrentRotationTime =
            std::min(CurrentRotationTime + ry::Time::DeltaTime() * Action->RotationModifier, RotationTime);
        const float t = Mathfx::Hermite(0.0f, 1.0f, CurrentRotationTime / RotationTime);
        Placement->SetRotation(ry::Math::Nlerp(StartRotation, FinalRotation, t));
    }
    if (EndOfStateTime <= AnimStateMath::Now())
        Release();
}

bool AnimStateRotate::HandleNewAction(const ActionRef& action) {
    if (!action.Is<ActionRotate>())
        return false;
    if (Action)
        Action->SetSuccess();
    Initialize(action);
    return true;
}

void AnimStateRotate::OnDeactivate() {
    if (Action) {
        Action->SetSuccess();
        Action = nullptr;
    }
}

}  // namespace game
