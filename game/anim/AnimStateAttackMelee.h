// AnimStateAttackMelee: one sword strike of the hero or of a melee enemy (peasant, swordsman,
// two-sword fighter).
//
//   E_PREPARING  turn towards the target at 720 degrees per second and close in at 20 units per
//                second to weapon range of it (the approach waits while more than 20 degrees of
//                turn are left); a blocked approach is given up and the strike starts where it is.
//   E_ATTACKING  the strike clip plays; between the move's start and end times the attacker lunges
//                MoveDistance along its facing (eased); at HitTime the hit is resolved, once.
//   E_FINISHED   from the move's AttackEndTime (0.9 of the clip for the last strike of a combo) the
//                attack phase is done; at 0.9 of the clip E_IDLING is set and the state ends.
//
// The hit (AnimStateAttackMelee_hit.cpp): a strike by the hero tests every living enemy of the
// hero's current spawn zone, in list order, inside weapon range + 0.2 and within 50 degrees of its
// facing — an enemy with its back turned dies at once ("一刀必杀") and ends the strike, a swordsman
// facing the hero may block (two chances in three) and end it, the others are injured or killed —
// and then the breakable props of the hero's current game zone. A strike by an enemy hurts the hero
// when it stands within weapon range - 0.5 and 40 degrees of the enemy's facing. Kills pay the
// victim's Experience in coins; the hero's hit counter and the HUD, camera and effects follow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Enum.h"
#include "game/agent/ActionAttack.h"
#include "game/anim/AnimState.h"

namespace game {

class AnimAttackData;
class StrikeableProp;

class AnimStateAttackMelee : public AnimState {
public:
    enum class E_State : int32_t {
        E_PREPARING = 0,
        E_ATTACKING = 1,
        E_FINISHED = 2,
    };

    using AnimState::AnimState;

    ActionHandle<ActionAttack> Action;
    game::AnimAttackData* AnimAttackData = nullptr;  // the strike's move (owned by the animation set)
    ry::Quaternion FinalRotation = ry::Math::Identity();
    ry::Quaternion StartRotation = ry::Math::Identity();
    ry::Vector3 StartPosition{0.0f, 0.0f, 0.0f};  // approach, then lunge
    ry::Vector3 FinalPosition{0.0f, 0.0f, 0.0f};
    float CurrentRotationTime = 0.0f;  // seconds
    float RotationTime = 0.0f;
    float CurrentMoveTime = 0.0f;  // seconds; negative before the lunge starts
    float MoveTime = 0.0f;
    float EndOfStateTime = 0.0f;  // level times
    float HitTime = 0.0f;
    float AttackPhaseTime = 0.0f;
    bool RotationOk = false;
    bool PositionOK = false;
    bool Critical = false;   // drives the slow-motion zoom
    bool Knockdown = false;  // the move's HitAreaKnockdown; no hit knocks down
    E_State State = E_State::E_PREPARING;

    void OnActivate(const ActionRef& action) override;
    void OnDeactivate() override;
    bool HandleNewAction(const ActionRef& action) override;
    void Update() override;

protected:
    void Initialize(const ActionRef& action) override;

private:
    void UpdatePreparing();
    void StartStrike();
    void UpdateAttacking();
    void UpdateFinished();
    bool IsCriticalStrike(bool fromBehind) const;

    // ---- hit resolution (AnimStateAttackMelee_hit.cpp) ----
    void ResolveHit();
    // The hero's strike against the living enemies of its spawn zone; false when the strike ended
    // there (a kill from behind, a block, or no enemy to test), so no breakable is tested.
    bool HitZoneEnemies();
    void HitHero(Agent& hero);
    void HitBreakables();

    // Scratch list of a game zone's props, reused; room for a zone's worth from the start.
    static constexpr size_t kBreakablesAhead = 16;
    static std::vector<StrikeableProp*> WithRoom(size_t n) {
        std::vector<StrikeableProp*> v;
        v.reserve(n);
        return v;
    }
    std::vector<StrikeableProp*> m_Breakables = WithRoom(kBreakablesAhead);
};

}  // namespace game

RY_ENUM_NAMES(game::AnimStateAttackMelee::E_State, {game::AnimStateAttackMelee::E_State::E_PREPARING, "E_PREPARING"},
              {game::AnimStateAttackMelee::E_State::E_ATTACKING, "E_ATTACKING"},
              {game::AnimStateAttackMelee::E_State::E_FINISHED, "E_FINISHED"});
