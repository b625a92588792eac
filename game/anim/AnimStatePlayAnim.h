// AnimStatePlayAnim: a scripted clip on an enemy — the clip an ActionPlayAnim names, or the idle
// action clip of its weapon for an ActionPlayIdleAnim — played at once for 0.9 of its length while
// the enemy keeps turning (100 degrees per second) towards its desired target. Without a usable clip
// the action fails at once. A second ActionPlayAnim while one plays is refused.
#pragma once

#include "game/agent/ActionHandle.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStatePlayAnim : public AnimState {
public:
    using AnimState::AnimState;

    ActionRef Action;             // an ActionPlayAnim or an ActionPlayIdleAnim
    float EndOfStateTime = 0.0f;  // level time
    bool LookAtTarget = false;    // set, not read
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;
    bool RotationOk = true;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void Fail();
};

}  // namespace game
