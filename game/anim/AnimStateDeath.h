// AnimStateDeath: the final fall. The death clip plays; with a named attacker the body slides one
// unit along the attacker's facing and turns to face it, otherwise it slides by the action's Impuls
// (not at all when that is zero). The body stops blocking others. Death is terminal: the state
// never finishes, and every later action is refused (marked failed), so nothing brings the body
// back up until the character is started again.
#pragma once

#include "game/agent/ActionDeath.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateDeath : public AnimState {
public:
    using AnimState::AnimState;

    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    float RotationProgress = 0.0f;  // 0..1
    float MoveTime = 0.0f;          // seconds of the slide
    float CurrentMoveTime = 0.0f;
    bool PositionOK = false;  // the slide is over
    bool RotationOk = false;  // the turn is over
    ActionHandle<ActionDeath> Action;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    void Release() override {}  // a dead body never finishes
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void EndSlide();

    bool m_CollisionsOff = false;  // this death switched the body's collisions off
};

}  // namespace game
