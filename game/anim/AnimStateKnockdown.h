// AnimStateKnockdown: knocked to the ground. The character falls (turning towards the attacker and
// sliding by the action's Impuls), lies for the action's Time with its collisions off, and gets up;
// an ActionDeath while down makes it die on the ground instead, which is terminal like a death.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "game/agent/ActionDeath.h"
#include "game/agent/ActionKnockdown.h"
#include "game/agent/E_KnockdownState.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimStateKnockdown : public AnimState {
public:
    enum class E_State : int32_t {
        Start = 0,
        Loop = 1,
        Fatality = 2,
        Death = 3,
        End = 4,
    };

    using AnimState::AnimState;

    ActionHandle<ActionKnockdown> Action;
    ActionHandle<game::ActionDeath> ActionDeath;  // received while down
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;
    float CurrentMoveTime = 0.0f;
    float MoveTime = 0.0f;
    float EndOfStateTime = 0.0f;    // level time: end of the current phase
    float KnockdownEndTime = 0.0f;  // level time: when the character gets up
    bool RotationOk = false;
    bool PositionOK = false;
    E_State State = E_State::Start;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    float PlayClip(E_KnockdownState phase, float fade);  // returns the clip's length
    void DieOnTheGround();
    void SetCollisions(bool on);

    bool m_CollisionsOff = false;  // this knockdown switched the body's collisions off
};

}  // namespace game

RY_ENUM_NAMES(game::AnimStateKnockdown::E_State, {game::AnimStateKnockdown::E_State::Start, "Start"},
              {game::AnimStateKnockdown::E_State::Loop, "Loop"},
              {game::AnimStateKnockdown::E_State::Fatality, "Fatality"},
              {game::AnimStateKnockdown::E_State::Death, "Death"}, {game::AnimStateKnockdown::E_State::End, "End"});
