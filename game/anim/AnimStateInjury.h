// AnimStateInjury: a flinch. The injury clip plays once; the body is pushed along the action's
// Impuls at 10 units per second per unit of it, the push fading to nothing over half the clip (about
// 2.5 x the clip length in units for a unit Impuls, less when blocked). An enemy turns towards a
// named attacker; the hero never turns. A new injury restarts the clip and the push.
#pragma once

#include "game/agent/ActionInjury.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateInjury : public AnimState {
public:
    using AnimState::AnimState;

    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float RotationProgress = 0.0f;  // 0..1
    float MoveTime = 0.0f;          // seconds of the push
    float CurrentMoveTime = 0.0f;
    bool PositionOK = false;               // the push is over
    bool RotationOk = false;               // the turn is over
    ry::Vector3 Impuls{0.0f, 0.0f, 0.0f};  // push velocity at its start, units per second
    ActionHandle<ActionInjury> Action;
    float EndOfStateTime = 0.0f;  // level time

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;
};

}  // namespace game
