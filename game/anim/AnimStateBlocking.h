// AnimStateBlocking: the swordsman's guard against a blow. It raises the guard (Start clip), holds
// it (Loop) until the block's Time is over, and lowers it (End), turning towards the attacker the
// whole time. A blow against the guard (ActionDamageBlocked) is absorbed with a short push-back
// (HitBlocked) or, when it breaks the block, knocks the guard away with a longer one (Failed).
// MotionType is Block while guarding (BlockingAttack while absorbing a blow), which keeps critical
// strikes off. A second ActionBlock during a block is refused.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/agent/E_BlockState.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimAttackData;

class AnimStateBlocking : public AnimState {
public:
    enum class E_State : int32_t {
        E_START = 0,
        E_BLOCK = 1,
        E_BLOCK_HIT = 2,
        E_END = 3,
    };

    using AnimState::AnimState;

    ActionHandle<game::ActionBlock> ActionBlock;
    ActionHandle<game::ActionDamageBlocked> ActionDamageBlocked;  // the blow being absorbed, or none
    game::AnimAttackData* AnimAttackData = nullptr;               // not used
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};  // push-back
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 MoveDir{0.0f, 0.0f, 0.0f};  // from the attacker towards the defender at the start (not normalised)
    float CurrentRotationTime = 0.0f;       // seconds
    float RotationTime = 0.0f;
    float CurrentMoveTime = 0.0f;
    float MoveTime = 0.0f;
    float EndOfStateTime = 0.0f;  // level time: end of the current phase
    float BlockEndTime = 0.0f;    // level time: when the held guard drops
    bool RotationOk = false;
    bool PositionOK = false;
    E_State State = E_State::E_START;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    // Turns towards the attacker at 500 degrees per second; returns the direction it aims along.
    ry::Vector3 AimAtAttacker();
    void AbsorbHit();
    void BreakBlock();
    void HoldGuard();
    void LowerGuard();
    float PlayBlockClip(E_BlockState block);  // cross-fades to it; returns its length

    bool m_FirstHeldUpdate = false;  // the next update of E_BLOCK is its first
};

}  // namespace game

RY_ENUM_NAMES(game::AnimStateBlocking::E_State, {game::AnimStateBlocking::E_State::E_START, "E_START"},
              {game::AnimStateBlocking::E_State::E_BLOCK, "E_BLOCK"},
              {game::AnimStateBlocking::E_State::E_BLOCK_HIT, "E_BLOCK_HIT"},
              {game::AnimStateBlocking::E_State::E_END, "E_END"});
