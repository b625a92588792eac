// AnimStateCombatMove: an enemy's step forward, back or sideways in its fighting stance while it
// keeps facing its target. The facing chases the target exponentially (each frame turns a share of
// the remaining angle); the step waits while more than 40 degrees of turn are left. It ends after
// the action's DistanceToMove, once the target is closer than MinDistanceToTarget, on ActionIdle or
// when a step is blocked.
#pragma once

#include "game/agent/ActionCombatMove.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateCombatMove : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionCombatMove> Action;
    float MaxSpeed = 0.0f;
    float MovedDistance = 0.0f;  // covered since the action started
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float RotationProgress = 0.0f;  // 0..1

    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void UpdateMoveType();
    void UpdateTargetRotation();
};

}  // namespace game
