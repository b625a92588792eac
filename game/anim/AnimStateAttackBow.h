// AnimStateAttackBow: the bowman's shot. The archer turns towards its target (180 degrees per
// second, then tracking it at 100), or along AttackDir without one (1040 degrees per second), and
// looses one arrow through the arrow manager at the move's HitTime, along the facing it has then.
// The state ends at the longer of the clip and the move's AttackEndTime, with E_IDLING set; a new
// ActionAttack restarts it.
#pragma once

#include "game/agent/ActionAttack.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimAttackData;

class AnimStateAttackBow : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionAttack> Action;
    game::AnimAttackData* AnimAttackData = nullptr;
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;
    float EndOfStateTime = 0.0f;  // level times
    float FireTime = 0.0f;
    bool RotationOk = false;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;
};

}  // namespace game
