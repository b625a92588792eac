/*
 * Chooses the two-sword fighter's clips and owns his three attack moves: one for attack type X,
 * one for the other types, and the whirl. Idle, combat walking, knockdown and death come from the
 * swordsman's static helpers, while runs, turns and injuries are decided here. OnCreate must run
 * before the attack queries, since it makes the moves they return; it then sets layers and speeds
 * on the player.
 */
#include "game/anim/AnimSetEnemyDoubleSwordsman.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSetEnemySwordsMan.h"

namespace game {

using Swordsman = AnimSetEnemySwordsMan;

std::string_view AnimSetEnemyDoubleSwordsman::GetIdleAnim(E_WeaponType, E_WeaponState weaponState) {
    return Swordsman::SwordsmanIdleAnim(weaponState);
}

std::string_view AnimSetEnemyDoubleSwordsman::GetIdleActionAnim(E_WeaponType weapon, E_WeaponState) {
    return weapon == E_WeaponType::Katana ? "idleTaunt" : "idle";
}

std::string_view AnimSetEnemyDoubleSwordsman::GetMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponType,
                                                          E_WeaponState weaponState) {
    // The order of the tests matters. A weapon out of the hands gives "walk" whatever the motion,
    // then Walk takes the directional steps, and what is left is treated as running. Running has
    // clips for forward and backward, so a sideways run falls through to "idle".
    if (weaponState == E_WeaponState::NotInHands)
        return "walk";
    if (motion == E_MotionType::Walk)
        return Swordsman::SwordsmanCombatWalkAnim(move);
    if (move == E_MoveType::Forward)
        return "combatRunF";
    if (move == E_MoveType::Backward)
        return "combatRunB";
    return "idle";
}

std::string_view AnimSetEnemyDoubleSwordsman::GetRotateAnim(E_MotionType motionType, E_RotationType rotationType) {
    const bool right = rotationType == E_RotationType::Right;
    if (motionType == E_MotionType::Block)
        return right ? "blockStepR" : "blockStepL";
    return right ? "rotationR" : "rotationL";
}

std::string_view AnimSetEnemyDoubleSwordsman::GetRollAnim(E_WeaponType, E_WeaponState) {
    return {};
}

std::string_view AnimSetEnemyDoubleSwordsman::GetBlockAnim(E_BlockState, E_WeaponType) {
    return {};
}

std::string_view AnimSetEnemyDoubleSwordsman::GetKnockdowAnim(E_KnockdownState state, E_WeaponType) {
    return Swordsman::SwordsmanKnockdownAnim(state);
}

std::string_view AnimSetEnemyDoubleSwordsman::GetShowWeaponAnim(E_WeaponType) {
    return "showSword";
}

std::string_view AnimSetEnemyDoubleSwordsman::GetHideWeaponAnim(E_WeaponType) {
    return "hideSword";
}

std::string_view AnimSetEnemyDoubleSwordsman::GetUseAnim(E_InteractionObjects, E_InteractionType) {
    return {};
}

AnimAttackData* AnimSetEnemyDoubleSwordsman::GetFirstAttackAnim(E_WeaponType, E_AttackType attackType) {
    // X gets "attackA" and each other attack type gets "attackAA", so an unexpected type still
    // yields a move.
    return attackType == E_AttackType::X ? AnimAttacksSword1.get() : AnimAttacksSword2.get();
}

AnimAttackData* AnimSetEnemyDoubleSwordsman::GetChainedAttackAnim(AnimAttackData*, E_AttackType) {
    // Null whatever the parent, so neither sword attack leads into another through this set.
    return nullptr;
}

AnimAttackData* AnimSetEnemyDoubleSwordsman::GetWhirlAttackAnim() {
    return AnimAttackWhirl.get();
}

std::string_view AnimSetEnemyDoubleSwordsman::GetInjuryAnim(E_WeaponType, E_DamageType type) {
    if (type == E_DamageType::Back)
        return "injuryBack";
    static constexpr std::string_view kInjuries[] = {"injury01", "injury02", "injury03"};
    // The bounds are written for the array's three entries, so change both together. The pick is
    // random: a caller that needs the name again has to keep it, as a second call may give another
    // clip.
    return kInjuries[ry::Random::Range(0, 3)];
}

std::string_view AnimSetEnemyDoubleSwordsman::GetDeathAnim(E_WeaponType, E_DamageType) {
    return Swordsman::SwordsmanDeathAnim();
}

void AnimSetEnemyDoubleSwordsman::OnCreate() {
    // The two sword moves take the same numbers and differ in their clip; the whirl passes 0.4 and
    // 10 where they pass 0.5 and 20.
    AnimAttacksSword1 = std::make_unique<AnimAttackData>("attackA", nullptr, 1.0f, 0.25f, 0.5f, 7.0f, 20.0f, 1.0f,
                                                         E_CriticalHitType::None, false);
    AnimAttacksSword2 = std::make_unique<AnimAttackData>("attackAA", nullptr, 1.0f, 0.25f, 0.5f, 7.0f, 20.0f, 1.0f,
                                                         E_CriticalHitType::None, false);
    AnimAttackWhirl = std::make_unique<AnimAttackData>("attackWhirl", nullptr, 1.0f, 0.25f, 0.4f, 7.0f, 10.0f, 1.0f,
                                                       E_CriticalHitType::None, false);

    ry::Animation* player = FindAnimationPlayer();
    if (!player)
        return;
    static constexpr std::string_view kLayer0[] = {
        "idle",        "idleSword",     "walk",        "combatMoveF",    "combatMoveB", "combatMoveL",
        "combatMoveR", "combatRunF",    "combatRunB",  "rotationL",      "rotationR",   "attackWhirl",
        "knockdown",   "knockdownLoop", "knockdownUp", "knockdownDeath", "showSword"};
    static constexpr std::string_view kLayer1[] = {"idleTaunt", "injury01",   "injury02",
                                                   "injury03",  "injuryBack", "hideSword"};
    static constexpr std::string_view kLayer2[] = {"death01", "death02"};
    for (std::string_view clip : kLayer0)
        SetupClip(*player, clip, 0);
    // The two attacks stay out of the lists because they need their own speed: at 1.2, a clip of
    // 1.2 seconds takes one second. The loops leave the default of 1.
    SetupClip(*player, "attackA", 0, 1.2f);
    SetupClip(*player, "attackAA", 0, 1.2f);
    for (std::string_view clip : kLayer1)
        SetupClip(*player, clip, 1);
    for (std::string_view clip : kLayer2)
        SetupClip(*player, clip, 2);
}

}  // namespace game
