// AnimStateRotate: an enemy's turn on the spot, towards a target (aiming half a second ahead of
// it when it moves) or a direction. The turn eases in and out at RotationSmooth x 360 degrees per
// second (times the action's RotationModifier); the turn clip plays a whole number of times, and
// the state ends when its last loop does (at once when no turn is needed).
#pragma once

#include <string_view>

#include "game/agent/ActionRotate.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateRotate : public AnimState {
public:
    using AnimState::AnimState;

    ActionHandle<ActionRotate> Action;
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;         // seconds
    float EndOfStateTime = 0.0f;       // level time
    std::string_view AnimName;         // the turn clip

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;
};

}  // namespace game
