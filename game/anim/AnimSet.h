// AnimSet: a character's animation set. It tells the animation states which clip to play in each
// situation and which attack move comes first, owns the character's attack moves, and sets up the
// character's animation player (layers, speeds, wrap mode) when it is created. One subclass per
// character kind; they sit on the character's object beside its Agent and its Animation.
//
// Clip names are the names of clips on the character's animation player. The queries return views
// of string literals, so asking costs nothing and the answer stays valid for the whole run.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "game/agent/AgentAttachment.h"
#include "game/agent/E_AttackType.h"
#include "game/agent/E_BlockState.h"
#include "game/agent/E_DamageType.h"
#include "game/agent/E_InteractionObjects.h"
#include "game/agent/E_InteractionType.h"
#include "game/agent/E_KnockdownState.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/E_MoveType.h"
#include "game/agent/E_RotationType.h"
#include "game/agent/E_WeaponState.h"
#include "game/agent/E_WeaponType.h"
#include "game/anim/AnimAttackData.h"

namespace ry {
class Animation;
}

namespace game {

class Agent;

class AnimSet : public ry::Component, public AgentAttachment {
public:
    ~AnimSet() override = default;

    // The agent of the same object holds this set.
    void AttachTo(Agent& agent) override;

    virtual std::string_view GetIdleAnim(E_WeaponType weapon, E_WeaponState weaponState) = 0;
    virtual std::string_view GetIdleActionAnim(E_WeaponType weapon, E_WeaponState weaponState) = 0;
    virtual std::string_view GetMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponType weapon,
                                         E_WeaponState weaponState) = 0;
    virtual std::string_view GetRotateAnim(E_MotionType motionType, E_RotationType rotationType) = 0;
    virtual std::string_view GetRollAnim(E_WeaponType weapon, E_WeaponState weaponState) = 0;
    virtual std::string_view GetBlockAnim(E_BlockState state, E_WeaponType weapon) = 0;
    virtual std::string_view GetKnockdowAnim(E_KnockdownState state, E_WeaponType weapon) = 0;
    virtual std::string_view GetShowWeaponAnim(E_WeaponType weapon) = 0;
    virtual std::string_view GetHideWeaponAnim(E_WeaponType weapon) = 0;
    virtual std::string_view GetUseAnim(E_InteractionObjects objectType, E_InteractionType interaction) = 0;
    // Attack moves belong to the set (null: the set has none for the question).
    virtual AnimAttackData* GetFirstAttackAnim(E_WeaponType weapon, E_AttackType attackType) = 0;
    virtual AnimAttackData* GetChainedAttackAnim(AnimAttackData* parent, E_AttackType attackType) = 0;
    virtual AnimAttackData* GetRollAttackAnim() { return nullptr; }
    virtual AnimAttackData* GetWhirlAttackAnim() { return nullptr; }
    virtual std::string_view GetInjuryPhaseAnim(int /*phase*/) { return {}; }
    virtual std::string_view GetInjuryAnim(E_WeaponType weapon, E_DamageType type) = 0;
    virtual std::string_view GetDeathAnim(E_WeaponType weapon, E_DamageType type) = 0;

protected:
    // The animation player on this set's own object; logs an error naming the object when there
    // is none (the set then configures nothing).
    ry::Animation* FindAnimationPlayer() const;
    // Puts a clip on a layer (and at a speed); a clip the player lacks is logged by it, not fatal.
    static void SetupClip(ry::Animation& player, std::string_view clip, int layer, float speed = 1.0f);
};

}  // namespace game
