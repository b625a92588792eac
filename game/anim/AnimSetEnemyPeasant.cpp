/*
 * Gives the peasant the swordsman's choices for idling, moving, turning, injury, knockdown and
 * death by passing the questions to that class's static helpers, so a change to a helper changes
 * this character too. Its own part is a single attack move, which OnCreate builds before it sets
 * layers and speeds on the animation player. Clip names the helpers return have to exist on the
 * peasant's player as well.
 */
#include "game/anim/AnimSetEnemyPeasant.h"

#include "engine/animation/Animation.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimSetEnemySwordsMan.h"

namespace game {

using Swordsman = AnimSetEnemySwordsMan;

std::string_view AnimSetEnemyPeasant::GetIdleAnim(E_WeaponType, E_WeaponState weaponState) {
    return Swordsman::SwordsmanIdleAnim(weaponState);
}

std::string_view AnimSetEnemyPeasant::GetIdleActionAnim(E_WeaponType weapon, E_WeaponState) {
    return Swordsman::SwordsmanIdleActionAnim(weapon);
}

std::string_view AnimSetEnemyPeasant::GetMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponType,
                                                  E_WeaponState weaponState) {
    return Swordsman::SwordsmanMoveAnim(motion, move, weaponState);
}

std::string_view AnimSetEnemyPeasant::GetRotateAnim(E_MotionType motionType, E_RotationType rotationType) {
    return Swordsman::SwordsmanRotateAnim(motionType, rotationType);
}

std::string_view AnimSetEnemyPeasant::GetRollAnim(E_WeaponType, E_WeaponState) {
    // The empty view stands for having no roll clip, so a caller has to check for it before
    // playing the result.
    return {};
}

std::string_view AnimSetEnemyPeasant::GetBlockAnim(E_BlockState, E_WeaponType) {
    return "idle";
}

std::string_view AnimSetEnemyPeasant::GetKnockdowAnim(E_KnockdownState state, E_WeaponType) {
    return Swordsman::SwordsmanKnockdownAnim(state);
}

std::string_view AnimSetEnemyPeasant::GetShowWeaponAnim(E_WeaponType) {
    return "showSword";
}

std::string_view AnimSetEnemyPeasant::GetHideWeaponAnim(E_WeaponType) {
    return "hideSword";
}

std::string_view AnimSetEnemyPeasant::GetUseAnim(E_InteractionObjects, E_InteractionType) {
    return {};
}

AnimAttackData* AnimSetEnemyPeasant::GetFirstAttackAnim(E_WeaponType, E_AttackType) {
    // Weapon and attack type are ignored, and GetChainedAttackAnim returns null, so this one move
    // is the whole attack.
    return AnimAttacksSwordL.get();
}

AnimAttackData* AnimSetEnemyPeasant::GetChainedAttackAnim(AnimAttackData*, E_AttackType) {
    return nullptr;
}

std::string_view AnimSetEnemyPeasant::GetInjuryAnim(E_WeaponType, E_DamageType) {
    // The damage type is not passed on, so a hit from behind gets the same choice of clips as one
    // from the front.
    return Swordsman::SwordsmanInjuryAnim();
}

std::string_view AnimSetEnemyPeasant::GetDeathAnim(E_WeaponType, E_DamageType) {
    return Swordsman::SwordsmanDeathAnim();
}

void AnimSetEnemyPeasant::OnCreate() {
    // The move is made even if the player lookup below fails, so the attack query does not depend
    // on an Animation being present.
    AnimAttacksSwordL =
        std::make_unique<AnimAttackData>("attackPeasant", nullptr, 0.8f, 0.68f, 0.55f, 0.75f, 0.8f, 5.0f, 20.0f, 1.0f,
                                         E_CriticalHitType::None, 0.0f, false, false, false, false);

    ry::Animation* player = FindAnimationPlayer();
    if (!player)
        return;
    static constexpr std::string_view kLayer0[] = {
        "idle",         "idleSword",     "run",           "runSword",       "runSwordBackward",
        "walk",         "combatMoveF",   "combatMoveB",   "combatMoveL",    "combatMoveR",
        "rotationLeft", "rotationRight", "blockStepLeft", "blockStepRight", "showSword"};
    static constexpr std::string_view kLayer1[] = {"injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04",
                                                   "hideSword"};
    static constexpr std::string_view kLayer2[] = {"death01", "death02"};
    for (std::string_view clip : kLayer0)
        SetupClip(*player, clip, 0);
    // Set on its own because of its speed: 1.1 plays it a tenth faster than the clips in the
    // lists, which keep the default of 1.
    SetupClip(*player, "attackPeasant", 0, 1.1f);
    for (std::string_view clip : kLayer1)
        SetupClip(*player, clip, 1);
    for (std::string_view clip : kLayer2)
        SetupClip(*player, clip, 2);
}

}  // namespace game
