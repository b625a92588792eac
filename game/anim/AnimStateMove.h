// AnimStateMove: the hero's free running under the stick. The hero turns towards the blackboard's
// DesiredDirection and, once the remaining turn is 40 degrees or less, accelerates towards its
// run speed along it; the clip follows the speed (walk, run, sprint). The hero sends a new
// ActionMove every frame the stick is held, which this state takes over; ActionIdle, an action that
// is no longer active or a blocked step ends it.
#pragma once

#include "game/agent/ActionMove.h"
#include "game/agent/E_MotionType.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateMove : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionMove> Action;
    float MaxSpeed = 0.0f;  // the speed the character accelerates towards
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float RotationProgress = 0.0f;  // 0..1

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void PlayMotionClip(E_MotionType motion);
};

}  // namespace game
