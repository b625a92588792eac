/*
 * Picks clip names for one kind of enemy from its weapon, motion and hit states, and owns the
 * timing and damage data of its two strikes. Several virtual getters forward to static functions,
 * which read no instance state and so can serve other sets without an object of this class.
 * OnCreate builds the strike data and then registers the clips; the strike pointers are null until
 * it has run. Names are views of string literals, so they stay valid for the whole program.
 */
#include "game/anim/AnimSetEnemySwordsMan.h"

#include "engine/animation/Animation.h"
#include "engine/core/Random.h"
#include "game/anim/AnimAttackData.h"

namespace game {

// NotInHands is the only state that gives the unarmed clip; every other weapon state counts as
// armed.
std::string_view AnimSetEnemySwordsMan::SwordsmanIdleAnim(E_WeaponState weaponState) {
    return weaponState == E_WeaponState::NotInHands ? "idle" : "idleSword";
}

std::string_view AnimSetEnemySwordsMan::SwordsmanIdleActionAnim(E_WeaponType weapon) {
    return weapon == E_WeaponType::Katana ? "idleTount" : "idle";
}

std::string_view AnimSetEnemySwordsMan::SwordsmanCombatWalkAnim(E_MoveType move) {
    switch (move) {
        case E_MoveType::Forward:
            return "combatMoveF";
        case E_MoveType::Backward:
            return "combatMoveB";
        case E_MoveType::StrafeRight:
            return "combatMoveR";
        // Whatever is not one of the three directions above gets the left clip, so the result is
        // never empty.
        default:
            return "combatMoveL";
    }
}

// The weapon state is tested first: with the weapon put away the direction is ignored, so a
// backward walk still plays "walk".
std::string_view AnimSetEnemySwordsMan::SwordsmanMoveAnim(E_MotionType motion, E_MoveType move,
                                                          E_WeaponState weaponState) {
    if (weaponState == E_WeaponState::NotInHands)
        return motion == E_MotionType::Walk ? "walk" : "run";
    if (motion == E_MotionType::Walk)
        return SwordsmanCombatWalkAnim(move);
    if (move == E_MoveType::Forward)
        return "runSword";
    if (move == E_MoveType::Backward)
        return "runSwordBackward";
    // Armed running has clips for forward and backward only. Run with StrafeRight, for example,
    // ends here and gets the standing clip.
    return "idle";
}

// Both tests have a fallback: any rotation but Right turns left, and any motion but Block uses the
// plain turning clips.
std::string_view AnimSetEnemySwordsMan::SwordsmanRotateAnim(E_MotionType motionType, E_RotationType rotationType) {
    const bool right = rotationType == E_RotationType::Right;
    if (motionType == E_MotionType::Block)
        return right ? "blockStepRight" : "blockStepLeft";
    return right ? "rotationRight" : "rotationLeft";
}

std::string_view AnimSetEnemySwordsMan::SwordsmanKnockdownAnim(E_KnockdownState state) {
    switch (state) {
        case E_KnockdownState::Down:
            return "knockdown";
        case E_KnockdownState::Loop:
            return "knockdownLoop";
        case E_KnockdownState::Up:
            return "knockdownUp";
        case E_KnockdownState::Fatality:
            return "knockdownDeath";
        // A state without a clip gives an empty name, which the caller has to expect.
        default:
            return "";
    }
}

std::string_view AnimSetEnemySwordsMan::SwordsmanInjuryAnim() {
    static constexpr std::string_view kInjuries[] = {"injuryFront01", "injuryFront02", "injuryFront03",
                                                     "injuryFront04"};
    // The upper bound is excluded, so the draw is 0 to 3 and fits the four entries. The bound is
    // written by hand and must change together with the array.
    return kInjuries[ry::Random::Range(0, 4)];
}

std::string_view AnimSetEnemySwordsMan::SwordsmanDeathAnim() {
    // The 100 possible draws hold 50 even and 50 odd numbers, so both clips are equally likely: 42
    // gives "death01", 7 gives "death02".
    return ry::Random::Range(0, 100) % 2 == 0 ? "death01" : "death02";
}

std::string_view AnimSetEnemySwordsMan::GetIdleAnim(E_WeaponType /*weapon*/, E_WeaponState weaponState) {
    return SwordsmanIdleAnim(weaponState);
}

std::string_view AnimSetEnemySwordsMan::GetIdleActionAnim(E_WeaponType weapon, E_WeaponState /*weaponState*/) {
    return SwordsmanIdleActionAnim(weapon);
}

std::string_view AnimSetEnemySwordsMan::GetMoveAnim(E_MotionType motion, E_MoveType move, E_WeaponType /*weapon*/,
                                                    E_WeaponState weaponState) {
    return SwordsmanMoveAnim(motion, move, weaponState);
}

std::string_view AnimSetEnemySwordsMan::GetRotateAnim(E_MotionType motionType, E_RotationType rotationType) {
    return SwordsmanRotateAnim(motionType, rotationType);
}

std::string_view AnimSetEnemySwordsMan::GetRollAnim(E_WeaponType, E_WeaponState) {
    return {};
}

std::string_view AnimSetEnemySwordsMan::GetBlockAnim(E_BlockState state, E_WeaponType /*weapon*/) {
    switch (state) {
        case E_BlockState::Start:
            return "blockStart";
        case E_BlockState::Loop:
            return "blockLoop";
        case E_BlockState::HitBlocked:
            return "blockHit";
        case E_BlockState::Failed:
            return "blockFailed";
        // Unlike the knockdown clips, an unlisted block state still gets a real clip, the one that
        // ends the block.
        default:
            return "blockEnd";
    }
}

std::string_view AnimSetEnemySwordsMan::GetKnockdowAnim(E_KnockdownState state, E_WeaponType /*weapon*/) {
    return SwordsmanKnockdownAnim(state);
}

std::string_view AnimSetEnemySwordsMan::GetShowWeaponAnim(E_WeaponType) {
    return "showSword";
}

std::string_view AnimSetEnemySwordsMan::GetHideWeaponAnim(E_WeaponType) {
    return "hideSword";
}

std::string_view AnimSetEnemySwordsMan::GetUseAnim(E_InteractionObjects, E_InteractionType) {
    return {};
}

// Only Counter selects the counter strike; every other attack type gets "attackA". The set keeps
// ownership of the returned data.
AnimAttackData* AnimSetEnemySwordsMan::GetFirstAttackAnim(E_WeaponType /*weapon*/, E_AttackType attackType) {
    return attackType == E_AttackType::Counter ? AnimAttacksSwordCounter.get() : AnimAttacksSwordL.get();
}

// There are no follow-up strikes, whatever the parent, so each attack stands alone.
AnimAttackData* AnimSetEnemySwordsMan::GetChainedAttackAnim(AnimAttackData*, E_AttackType) {
    return nullptr;
}

// The damage type is ignored: a hit from behind also plays one of the front injury clips.
std::string_view AnimSetEnemySwordsMan::GetInjuryAnim(E_WeaponType, E_DamageType) {
    return SwordsmanInjuryAnim();
}

std::string_view AnimSetEnemySwordsMan::GetDeathAnim(E_WeaponType, E_DamageType) {
    return SwordsmanDeathAnim();
}

void AnimSetEnemySwordsMan::OnCreate() {
    // The null second argument is the trail object, so this strike shows no sword trail.
    AnimAttacksSwordL = std::make_unique<AnimAttackData>("attackA", nullptr, 0.7f, 0.3f, 0.68f, 7.0f, 20.0f, 1.0f,
                                                         E_CriticalHitType::None, false);
    // This longer constructor also takes the movement window: the body moves from 0.4 to 0.68 s,
    // the hit falls at 0.65 s and the attack ends at 0.7 s.
    AnimAttacksSwordCounter =
        std::make_unique<AnimAttackData>("attackCounter", nullptr, 1.0f, 0.65f, 0.4f, 0.68f, 0.7f, 15.0f, 25.0f, 2.0f,
                                         E_CriticalHitType::None, 0.0f, false, false, false, false);

    ry::Animation* player = FindAnimationPlayer();
    // The strikes already exist at this point, so a character without an animation player still
    // gets answers from GetFirstAttackAnim.
    if (!player)
        return;
    static constexpr std::string_view kLayer0[] = {
        "idle",           "idleSword",   "run",           "runSword",    "runSwordBackward", "walk",
        "combatMoveF",    "combatMoveB", "combatMoveL",   "combatMoveR", "rotationLeft",     "rotationRight",
        "blockStart",     "blockLoop",   "blockHit",      "blockFailed", "blockEnd",         "blockStepLeft",
        "blockStepRight", "knockdown",   "knockdownLoop", "knockdownUp", "knockdownDeath",   "showSword"};
    // "hideSword" sits one layer above "showSword", together with the injuries.
    static constexpr std::string_view kLayer1[] = {"injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04",
                                                   "hideSword"};
    static constexpr std::string_view kLayer2[] = {"death01", "death02"};
    for (std::string_view clip : kLayer0)
        SetupClip(*player, clip, 0);
    for (std::string_view clip : kLayer1)
        SetupClip(*player, clip, 1);
    for (std::string_view clip : kLayer2)
        SetupClip(*player, clip, 2);
}

}  // namespace game
