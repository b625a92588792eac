// AnimSetEnemyPeasant: the peasant's clips (mostly the swordsman's answers) and its one strike.
#pragma once

#include <memory>

#include "game/anim/AnimSet.h"

namespace game {

// Declares an enemy's side of the AnimSet interface: callers ask for a clip name or an attack by
// weapon, motion or damage state, and the set answers through these overrides. Clip names come
// back as string views, which do not own their text. Attacks come back as raw pointers, while the
// only attack data declared here is held by the unique_ptr member; that object dies with the set,
// so no caller may delete it or keep it longer. The pointer starts out null.
class AnimSetEnemyPeasant : public AnimSet {
public:
    std::unique_ptr<AnimAttackData> AnimAttacksSwordL;  // "attackPeasant"

    std::string_view GetIdleAnim(E_WeaponType weapon, E_WeaponState weaponState) override;
    std::string_view GetIdleActionAnim(E_WeaponType weapon, E_WeaponState weaponState) override;
    std::string_view GetMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponType weapon,
                                 E_WeaponState weaponState) override;
    std::string_view GetRotateAnim(E_MotionType motionType, E_RotationType rotationType) override;
    std::string_view GetRollAnim(E_WeaponType weapon, E_WeaponState weaponState) override;
    std::string_view GetBlockAnim(E_BlockState state, E_WeaponType weapon) override;
    std::string_view GetKnockdowAnim(E_KnockdownState state, E_WeaponType weapon) override;
    std::string_view GetShowWeaponAnim(E_WeaponType weapon) override;
    std::string_view GetHideWeaponAnim(E_WeaponType weapon) override;
    std::string_view GetUseAnim(E_InteractionObjects objectType, E_InteractionType interaction) override;
    AnimAttackData* GetFirstAttackAnim(E_WeaponType weapon, E_AttackType attackType) override;
    AnimAttackData* GetChainedAttackAnim(AnimAttackData* parent, E_AttackType attackType) override;
    std::string_view GetInjuryAnim(E_WeaponType weapon, E_DamageType type) override;
    std::string_view GetDeathAnim(E_WeaponType weapon, E_DamageType type) override;

    void OnCreate() override;
    const char* TypeName() const override { return "AnimSetEnemyPeasant"; }
};

}  // namespace game
