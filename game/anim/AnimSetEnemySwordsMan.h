// AnimSetEnemySwordsMan: the swordsman's clips and its two moves (a sword strike and a counter).
// The peasant, the bowman and the two-sword fighter answer several questions as the swordsman does;
// those answers are the static *Swordsman* functions below.
#pragma once

#include <memory>

#include "game/anim/AnimSet.h"

namespace game {

class AnimSetEnemySwordsMan : public AnimSet {
public:
    std::unique_ptr<AnimAttackData> AnimAttacksSwordL;        // "attackA"
    std::unique_ptr<AnimAttackData> AnimAttacksSwordCounter;  // "attackCounter"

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

    // Answers shared with the other enemy sets.
    static std::string_view SwordsmanIdleAnim(E_WeaponState weaponState);  // "idle" / "idleSword"
    static std::string_view SwordsmanIdleActionAnim(E_WeaponType weapon);  // "idleTount" / "idle"
    static std::string_view SwordsmanCombatWalkAnim(E_MoveType move);      // the four "combatMove" clips
    static std::string_view SwordsmanMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponState weaponState);
    static std::string_view SwordsmanRotateAnim(E_MotionType motionType, E_RotationType rotationType);
    static std::string_view SwordsmanKnockdownAnim(E_KnockdownState state);
    static std::string_view SwordsmanInjuryAnim();  // one of the four "injuryFront" clips at random
    static std::string_view SwordsmanDeathAnim();   // "death01" or "death02", by the parity of a 0..99 draw

    void OnCreate() override;
    const char* TypeName() const override { return "AnimSetEnemySwordsMan"; }
};

}  // namespace game
