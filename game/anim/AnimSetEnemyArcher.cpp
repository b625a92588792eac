/*
 * Answers which clip the bowman plays, partly from whether the weapon is in his hands, and borrows
 * the swordsman's static helpers for combat steps, knockdown and death. OnCreate builds the one
 * bow attack and puts the clips on layers 0, 1 and 2. Clip names tie the two halves together: a
 * new name returned by a query also needs an entry in OnCreate's lists, or this set gives that
 * clip no layer or speed.
 */
#include "game/anim/AnimSetEnemyArcher.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSetEnemySwordsMan.h"

namespace game {

using Swordsman = AnimSetEnemySwordsMan;

std::string_view AnimSetEnemyArcher::GetIdleAnim(E_WeaponType, E_WeaponState weaponState) {
    return weaponState == E_WeaponState::NotInHands ? "idle" : "idleBow";
}

std::string_view AnimSetEnemyArcher::GetIdleActionAnim(E_WeaponType weapon, E_WeaponState) {
    // Each call logs an error but still returns the swordsman's answer for this weapon, so the
    // caller is not left without one.
    ry::Log::Error("unssupported !!");
    return Swordsman::SwordsmanIdleActionAnim(weapon);
}

std::string_view AnimSetEnemyArcher::GetMoveAnim(E_MotionType, E_MoveType move, E_WeaponType,
                                                 E_WeaponState weaponState) {
    // Motion is ignored, so a run gets the same clip as a walk: "walk" with the weapon away,
    // otherwise the combat step for the direction.
    if (weaponState == E_WeaponState::NotInHands)
        return "walk";
    return Swordsman::SwordsmanCombatWalkAnim(move);
}

std::string_view AnimSetEnemyArcher::GetRotateAnim(E_MotionType, E_RotationType rotationType) {
    return rotationType == E_RotationType::Right ? "rotateRight" : "rotateLeft";
}

std::string_view AnimSetEnemyArcher::GetRollAnim(E_WeaponType, E_WeaponState) {
    return {};
}

std::string_view AnimSetEnemyArcher::GetBlockAnim(E_BlockState, E_WeaponType) {
    return "idle";
}

std::string_view AnimSetEnemyArcher::GetKnockdowAnim(E_KnockdownState state, E_WeaponType) {
    return Swordsman::SwordsmanKnockdownAnim(state);
}

std::string_view AnimSetEnemyArcher::GetShowWeaponAnim(E_WeaponType) {
    // There is no separate draw clip: showing the weapon uses the bow idle itself, and hiding it
    // uses the plain idle.
    return "idleBow";
}

std::string_view AnimSetEnemyArcher::GetHideWeaponAnim(E_WeaponType) {
    return "idle";
}

std::string_view AnimSetEnemyArcher::GetUseAnim(E_InteractionObjects, E_InteractionType) {
    return {};
}

AnimAttackData* AnimSetEnemyArcher::GetFirstAttackAnim(E_WeaponType, E_AttackType) {
    return AnimAttacksBow.get();
}

AnimAttackData* AnimSetEnemyArcher::GetChainedAttackAnim(AnimAttackData*, E_AttackType) {
    return nullptr;
}

std::string_view AnimSetEnemyArcher::GetInjuryAnim(E_WeaponType, E_DamageType type) {
    return type == E_DamageType::Back ? "injuryBack" : "injuryFront";
}

std::string_view AnimSetEnemyArcher::GetDeathAnim(E_WeaponType, E_DamageType) {
    return Swordsman::SwordsmanDeathAnim();
}

void AnimSetEnemyArcher::OnCreate() {
    // Made before the player is looked up, so GetFirstAttackAnim still has a move to return when
    // the object has no Animation and the layer setup is skipped.
    AnimAttacksBow = std::make_unique<AnimAttackData>("bowFire", nullptr, -1.0f, 2.95f, 3.0f, 10.0f, 20.0f, 1.0f,
                                                      E_CriticalHitType::None, false);

    ry::Animation* player = FindAnimationPlayer();
    if (!player)
        return;
    static constexpr std::string_view kLayer0[] = {
        "idle",       "idleBow",     "walk",    "combatMoveF", "combatMoveB",   "combatMoveL", "combatMoveR",
        "rotateLeft", "rotateRight", "bowFire", "knockdown",   "knockdownLoop", "knockdownUp", "knockdownDeath"};
    static constexpr std::string_view kLayer1[] = {"injuryFront", "injuryBack"};
    static constexpr std::string_view kLayer2[] = {"death01", "death02"};
    for (std::string_view clip : kLayer0)
        SetupClip(*player, clip, 0);
    for (std::string_view clip : kLayer1)
        SetupClip(*player, clip, 1);
    for (std::string_view clip : kLayer2)
        SetupClip(*player, clip, 2);
}

}  // namespace game
