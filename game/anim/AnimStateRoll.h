// AnimStateRoll: the hero's dodge roll along the last stick direction (the blackboard's
// DesiredDirection), RollDistance far, or up to weapon range of a target it rolls to. The hero turns
// into the roll at 1000 degrees per second while it rolls; the move eases over 0.85 of the clip and
// the state ends at 0.9 of it. A new ActionRoll restarts it.
#pragma once

#include "game/agent/ActionRoll.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateRoll : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionRoll> Action;
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;
    float CurrentMoveTime = 0.0f;
    float MoveTime = 0.0f;
    float EndOfStateTime = 0.0f;  // level time
    float BlockEndTime = 0.0f;    // not used
    bool RotationOk = false;
    bool PositionOK = false;

    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;
};

}  // namespace game
