/*
 * Supplies the hero's clip names and builds the data of the combo moves and the finishing move. A
 * constant table describes the combo moves; its row number is also the index into AttackData, so
 * rows cannot be reordered without changing the code that uses those indices. OnCreate first sets
 * up the clips, then instantiates the trail template, then builds the moves, because each move
 * looks up its trail object in that template. OnDestroy removes the template again. The getters
 * only read this data or return literals.
 */
#include "game/anim/AnimSetPlayer.h"

#include "engine/animation/Animation.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/anim/AnimAttackData.h"

namespace game {

namespace {

using C = E_CriticalHitType;

// One row of the hero's move table (long form; times in seconds after the move starts).
struct PlayerMove {
    // Serves twice: as the clip registered on the animation player and as the name stored in the
    // attack data.
    std::string_view clip;
    // Must match the name of an object in the trail template; otherwise the move is built without
    // a trail.
    std::string_view trail;
    float moveDistance;
    // Usually inside the movement window, but not bound to it: "attackXOOXX" stops moving at 0.3 s
    // and hits at 0.35 s.
    float hitTime;
    float moveStartTime;
    // Movement runs from moveStartTime to this time; for "attackX" that is 0.05 to 0.366 s, with
    // the hit at 0.23 s.
    float moveEndTime;
    // Never earlier than moveEndTime in the table.
    float attackEndTime;
    float hitDamage;
    float hitAngle;
    float hitMomentum;
    E_CriticalHitType criticalType;
    // Zero in exactly those rows whose criticalType is None.
    float criticalMod;
    // Set only for moves 14 and 16.
    bool areaKnockdown;
    // Set only for moves 5 to 9, the ones that open with O and continue with O, or with nothing.
    bool breakBlock;
    bool useImpuls;
    bool sloMotion;
    // The one field that does not go into AnimAttackData; OnCreate hands it to SetupClip instead.
    float clipSpeed;  // playback speed of the clip on the hero's animation player
};

// The trail names of moves 18, 19, 22 and 23 differ from their clip names: they are the names in
// the trail template.
constexpr PlayerMove kMoves[AnimSetPlayer::kAttackCount] = {
    {"attackX", "trail_X", 0.6f, 0.23f, 0.05f, 0.366f, 0.366f, 3, 15, 0.6f, C::Vertical, 0.2f, false, false, false,
     false, 1.5f},
    {"attackXX", "trail_XX", 0.6f, 0.22f, 0.15f, 0.35f, 0.4f, 5, 15, 0.6f, C::Vertical, 0.25f, false, false, false,
     false, 1.2f},
    {"attackXXX", "trail_XXX", 0.7f, 0.25f, 0.2f, 0.3f, 0.366f, 10, 45, 0.75f, C::Horizontal, 0.3f, false, false, false,
     false, 1.2f},
    {"attackXXXX", "trail_XXXX", 0.8f, 0.28f, 0.22f, 0.35f, 0.366f, 12, 90, 0.8f, C::Horizontal, 0.5f, false, false,
     true, false, 1.2f},
    {"attackXXXXX", "trail_XXXXX", 0.8f, 0.3f, 0.15f, 0.35f, 0.366f, 16, 45, 1.5f, C::Vertical, 0.6f, false, false,
     true, true, 1.2f},
    {"attackO", "trail_O", 0.7f, 0.38f, 0.3f, 0.4f, 0.45f, 6, 45, 0.8f, C::Horizontal, 0.1f, false, true, false, false,
     1.3f},
    {"attackOO", "trail_OO", 0.7f, 0.34f, 0.1f, 0.35f, 0.4f, 10, 45, 0.8f, C::Vertical, 0.15f, false, true, false,
     false, 1.5f},
    {"attackOOO", "trail_OOO", 1.0f, 0.5f, 0.36f, 0.55f, 0.6f, 15, 15, 1.0f, C::None, 0.0f, false, true, false, false,
     1.2f},
    {"attackOOOX", "trail_OOOX", 1.0f, 0.45f, 0.15f, 0.45f, 0.533f, 20, 45, 0.5f, C::Vertical, 0.8f, false, true, false,
     false, 1.1f},
    {"attackOOOXX", "trail_OOOXX", 1.0f, 0.51f, 0.15f, 0.6f, 0.7f, 25, 20, 1.8f, C::Vertical, 1.0f, false, true, true,
     true, 1.5f},
    {"attackXO", "trail_XO", 0.85f, 0.45f, 0.1f, 0.8f, 0.833f, 15, 25, 0.8f, C::None, 0.0f, false, false, false, false,
     1.5f},
    {"attackXOO", "trail_XOO", 0.8f, 0.45f, 0.2f, 0.5f, 0.55f, 20, 15, 0.8f, C::None, 0.0f, false, false, false, false,
     1.8f},
    {"attackXOOX", "trail_XOOX", 0.7f, 0.4f, 0.3f, 0.7f, 0.8f, 20, 180, 1.0f, C::Vertical, 0.8f, false, false, true,
     false, 1.8f},
    {"attackXOOXX", "trail_XOOXX", 1.5f, 0.35f, 0.1f, 0.3f, 0.48f, 25, 20, 1.5f, C::Vertical, 1.0f, false, false, true,
     true, 1.8f},
    {"attackXXO", "trail_XXO", 0.7f, 0.3f, 0.15f, 0.4f, 0.6f, 15, 90, 1.0f, C::None, 0.0f, true, false, true, true,
     1.5f},
    {"attackXXOX", "trail_XXOX", 1.0f, 0.41f, 0.11f, 0.55f, 0.6f, 20, 15, 0.7f, C::Vertical, 1.0f, false, false, true,
     false, 1.8f},
    {"attackXXOXX", "trail_XXOXX", 1.0f, 0.5f, 0.1f, 0.4f, 0.6f, 20, 180, 1.2f, C::None, 0.0f, true, false, true, true,
     1.9f},
    {"attackOOX", "trail_OOX", 0.8f, 0.45f, 0.25f, 0.5f, 0.66f, 15, 25, 0.7f, C::Vertical, 1.2f, false, false, true,
     true, 1.5f},
    {"attackOOXO", "trail_OOXX", 0.7f, 0.6f, 0.2f, 0.6f, 0.7f, 20, 45, 0.7f, C::Vertical, 1.4f, false, false, false,
     false, 1.5f},
    {"attackOOXOO", "trail_OOXXX", 1.0f, 0.45f, 0.05f, 0.65f, 1.03f, 25, 30, 1.5f, C::Vertical, 1.6f, false, false,
     true, true, 1.3f},
    {"attackOX", "trail_OX", 0.7f, 0.25f, 0.15f, 0.44f, 0.45f, 20, 25, 0.8f, C::Vertical, 0.4f, false, false, true,
     true, 1.6f},
    {"attackOXO", "trail_OXO", 1.0f, 0.35f, 0.25f, 0.4f, 0.55f, 20, 90, 1.0f, C::Horizontal, 0.5f, false, false, true,
     false, 1.8f},
    {"attackOXOX", "trail_OXOO", 1.0f, 0.35f, 0.15f, 0.3f, 0.5f, 20, 180, 1.2f, C::Horizontal, 0.7f, false, false, true,
     false, 1.5f},
    {"attackOXOXO", "trail_OXOOO", 1.0f, 0.35f, 0.15f, 0.5f, 1.1f, 25, 180, 1.8f, C::Horizontal, 0.9f, false, false,
     true, true, 1.5f},
};

// Finds the trail object of one move. A missing template gives null silently, so one absent prefab
// does not log an error for every move; a template that lacks the name is logged. In both cases
// the move is still created, only without a trail. The returned object belongs to the template.
ry::GameObject* TrailNamed(ry::GameObject* trails, std::string_view name) {
    if (!trails)
        return nullptr;
    ry::Transform* child = trails->GetTransform().Find(name);
    if (!child) {
        ry::Log::Error("trails_combo01: no trail object '" + std::string(name) + "'");
        return nullptr;
    }
    return &child->GetGameObject();
}

}  // namespace

// An index outside 0 to 23, such as -1 or 24, gives an empty view instead of reading past the
// table.
std::string_view AnimSetPlayer::AttackClipName(int index) {
    return index >= 0 && index < kAttackCount ? kMoves[index].clip : std::string_view();
}

// Has the same range rule as AttackClipName, but the two names need not correspond: index 18 gives
// "attackOOXO" there and "trail_OOXX" here.
std::string_view AnimSetPlayer::AttackTrailName(int index) {
    return index >= 0 && index < kAttackCount ? kMoves[index].trail : std::string_view();
}

std::string_view AnimSetPlayer::GetIdleAnim(E_WeaponType, E_WeaponState weaponState) {
    return weaponState == E_WeaponState::NotInHands ? "idle" : "idleSword";
}

std::string_view AnimSetPlayer::GetIdleActionAnim(E_WeaponType, E_WeaponState) {
    return "idle";
}

// The hero has no directional clips, so the move type is ignored and only gait and weapon state
// count. Any motion but Walk plays a run clip.
std::string_view AnimSetPlayer::GetMoveAnim(E_MotionType motion, E_MoveType, E_WeaponType, E_WeaponState weaponState) {
    const bool walk = motion == E_MotionType::Walk;
    if (weaponState == E_WeaponState::NotInHands)
        return walk ? "walk" : "run";
    return walk ? "walkSword" : "runSword";
}

// The empty name means the hero has no turning clip; blocking and knockdown below answer in the
// same way.
std::string_view AnimSetPlayer::GetRotateAnim(E_MotionType, E_RotationType) {
    return {};
}

std::string_view AnimSetPlayer::GetRollAnim(E_WeaponType, E_WeaponState) {
    return "evadeSword";
}

std::string_view AnimSetPlayer::GetBlockAnim(E_BlockState, E_WeaponType) {
    return {};
}

std::string_view AnimSetPlayer::GetKnockdowAnim(E_KnockdownState, E_WeaponType) {
    return {};
}

std::string_view AnimSetPlayer::GetShowWeaponAnim(E_WeaponType) {
    return "showSwordRun";
}

std::string_view AnimSetPlayer::GetHideWeaponAnim(E_WeaponType) {
    return "hidSwordRun";
}

// Only the object type matters. Objects without a clip of their own leave the hero in "idle", so
// the answer is never empty.
std::string_view AnimSetPlayer::GetUseAnim(E_InteractionObjects objectType, E_InteractionType) {
    if (objectType == E_InteractionObjects::UseLever)
        return "useLever";
    if (objectType == E_InteractionObjects::UseExperience)
        return "attackJump";
    return "idle";
}

// Fatality gives the finishing move, X gives move 0 ("attackX"), and every other type gives move 5
// ("attackO"). The two indices are fixed here and depend on the row order of the table.
AnimAttackData* AnimSetPlayer::GetFirstAttackAnim(E_WeaponType, E_AttackType attackType) {
    if (attackType == E_AttackType::Fatality)
        return AttackKnockdown.get();
    if (attackType == E_AttackType::X)
        return AttackData[0].get();
    return AttackData[5].get();
}

// Follow-up moves are not resolved here, whatever the parent; the combo logic picks them from
// AttackData by index.
AnimAttackData* AnimSetPlayer::GetChainedAttackAnim(AnimAttackData*, E_AttackType) {
    return nullptr;
}

// Only Back selects the back clip; every other damage type counts as a frontal hit. GetDeathAnim
// splits the same way.
std::string_view AnimSetPlayer::GetInjuryAnim(E_WeaponType, E_DamageType type) {
    return type == E_DamageType::Back ? "injuryBackSword" : "injuryFrontSword";
}

std::string_view AnimSetPlayer::GetDeathAnim(E_WeaponType, E_DamageType type) {
    return type == E_DamageType::Back ? "deathBack" : "deathFront";
}

void AnimSetPlayer::OnCreate() {
    if (ry::Animation* player = FindAnimationPlayer()) {
        // Every clip plays once unless its own file or a state says otherwise (the locomotion
        // clips are authored to loop, the deaths to hold their last frame).
        player->SetWrapMode(ry::WrapMode::Once);
        static constexpr std::string_view kLayer0[] = {"idle",         "idleSword",   "run",       "runSword",
                                                       "walk",         "walkSword",   "showSword", "hideSword",
                                                       "showSwordRun", "hidSwordRun", "useLever"};
        for (std::string_view clip : kLayer0)
            SetupClip(*player, clip, 0);
        // Clips are spread over three layers: locomotion and weapon handling on 0, injuries,
        // evasion and attacks on 1, deaths on 2.
        SetupClip(*player, "deathBack", 2);
        SetupClip(*player, "deathFront", 2);
        // The last argument is the playback speed, so both injury clips run a little slower than
        // authored.
        SetupClip(*player, "injuryFrontSword", 1, 0.9f);
        SetupClip(*player, "injuryBackSword", 1, 0.9f);
        SetupClip(*player, "evadeSword", 1);
        // Registers every combo clip at its own speed from the table, for instance "attackXXOXX"
        // at 1.9.
        for (const PlayerMove& move : kMoves)
            SetupClip(*player, move.clip, 1, move.clipSpeed);
    }

    // This must come before the moves are built. If the prefab is missing, Trails stays empty and
    // all moves get a null trail.
    if (const ry::Prefab* prefab = ry::Resources::Load("trails_combo01"))
        Trails = ry::Instantiate(prefab);
    ry::GameObject* trails = Trails.Get();

    // The finishing move has no trail, hit angle or momentum, and it is the hit at 0.65 s that
    // carries the 20 damage, with slow motion on.
    AttackKnockdown =
        std::make_unique<AnimAttackData>("attackKnockdown", nullptr, 1.5f, 0.65f, 0.2f, 0.6f, 1.0f, 20.0f, 0.0f, 0.0f,
                                         E_CriticalHitType::None, 0.0f, false, false, false, true);
    // Fills every slot, so AttackData holds no null entries once OnCreate has finished.
    for (int i = 0; i < kAttackCount; ++i) {
        const PlayerMove& m = kMoves[i];
        AttackData[i] = std::make_unique<AnimAttackData>(
            std::string(m.clip), TrailNamed(trails, m.trail), m.moveDistance, m.hitTime, m.moveStartTime, m.moveEndTime,
            m.attackEndTime, m.hitDamage, m.hitAngle, m.hitMomentum, m.criticalType, m.criticalMod, m.areaKnockdown,
            m.breakBlock, m.useImpuls, m.sloMotion);
    }
}

void AnimSetPlayer::OnDestroy() {
    // The trail template lives at the scene root, not below the hero: it goes with the hero.
    if (ry::GameObject* trails = Trails.Get())
        ry::Destroy(trails);
}

}  // namespace game
