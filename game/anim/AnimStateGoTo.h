// AnimStateGoTo: walking or running to a point (enemy brains send it, and the hero's lever and
// teleport flows may). The character turns towards the goal, or towards its desired target while
// its LookType is TrackTarget, moving while it turns, along the blackboard's MoveDir as set by the
// sender, at the action's gait; it drops to walking speed for the last 1.5 units (0.5 when
// sprinting) and stops 0.3 units from the goal or when a step is blocked.
#pragma once

#include <string_view>

#include "game/agent/ActionGoTo.h"
#include "game/agent/E_MotionType.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateGoTo : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionGoTo> Action;
    float MaxSpeed = 0.0f;
    std::string_view AnimName;  // the clip being played (a view of the animation set's literal)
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
    bool TrackingTarget() const;
    void PlayClip(E_MotionType motion);
};

}  // namespace game
