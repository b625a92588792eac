// CombatEffectsManager: the one owner of the combat particle effects (blood splashes, big blood on
// kills, block sparks, block breaks, critical hits, knockdown dust, spawn and disappear effects, the
// blades of a whirl attack and the dust of a roll). Each kind is a pool of copies of one template
// (CombatEffect), made when the manager is created; the attack states, the agents' fade-out, the
// spawn zones and the enemy brains reach it through Instance().
//
//   if (auto* fx = CombatEffectsManager::Instance()) fx->PlayBloodEffect(victim->Position(), victim->Forward());
//
// Played effects are placed at the given position, turned to face the given direction, and go back
// to their pool by themselves when their particles are done. Whirl and roll effects are parented to
// the character and given back by the caller. Free copies live under the manager's object.
#pragma once

#include "engine/math/Math.h"
#include "game/agent/MonoSingleton.h"
#include "game/combat/CacheData.h"
#include "game/effects/CombatEffect.h"

namespace ry {
class Transform;
}  // namespace ry

namespace game {

class CombatEffectsManager : public MonoSingleton<CombatEffectsManager> {
public:
    using CacheData = game::CacheData;
    using CombatEffect = game::CombatEffect;

    // Copies made when the manager is created.
    static constexpr int kBloodCount = 20;
    static constexpr int kBloodBigCount = 20;
    static constexpr int kBlockHitCount = 10;
    static constexpr int kBlockBreakCount = 3;
    static constexpr int kCriticalCount = 5;
    static constexpr int kKnockdownCount = 5;
    static constexpr int kSpawnCount = 5;
    static constexpr int kDisappearCount = 1;
    // Every fallen enemy vanishes with the disappear effect, and enemies fall together: when the
    // scene has loaded the pool is grown to one copy per enemy of the scene (placed, or waiting in
    // a spawn zone), up to this many, so that deaths do not build copies mid-fight. A manager made
    // outside a scene load does it when it starts.
    static constexpr int kDisappearAhead = 6;
    static constexpr const char* kHeroTag = "Player";  // the hero is no enemy
    static constexpr int kWhirlCount = 3;
    static constexpr int kRollCount = 3;

    // ---- the ten pools (designer fields: each one's Template) ----
    CombatEffect Blood;       // injuring hit
    CombatEffect BloodBig;    // killing hit
    CombatEffect BlockHit;    // sparks of a blocked strike
    CombatEffect BlockBreak;  // block broken
    CombatEffect Critical;    // critical (instant) kill
    CombatEffect Knockdown;   // knockdown dust
    CombatEffect Spawn;       // an enemy appears
    CombatEffect Disappear;   // a body vanishes
    CombatEffect Whirl;       // blades of a whirl attack, attached to the attacker
    CombatEffect Roll;        // roll dust, attached to the roller

    template <class F>
    void Fields(F& f) {
        f("Blood", Blood);
        f("BloodBig", BloodBig);
        f("BlockHit", BlockHit);
        f("BlockBreak", BlockBreak);
        f("Critical", Critical);
        f("Knockdown", Knockdown);
        f("Spawn", Spawn);
        f("Disappear", Disappear);
        f("Whirl", Whirl);
        f("Roll", Roll);
    }

    // ---- effects at a place (the victim's or vanishing agent's position and forward direction) ----
    void PlayBloodEffect(const ry::Vector3& pos, const ry::Vector3& dir) { Blood.Play(pos, dir); }
    void PlayBloodBigEffect(const ry::Vector3& pos, const ry::Vector3& dir) { BloodBig.Play(pos, dir); }
    void PlayBlockHitEffect(const ry::Vector3& pos, const ry::Vector3& dir) { BlockHit.Play(pos, dir); }
    void PlayBlockBreakEffect(const ry::Vector3& pos, const ry::Vector3& dir) { BlockBreak.Play(pos, dir); }
    void PlayCriticalEffect(const ry::Vector3& pos, const ry::Vector3& dir) { Critical.Play(pos, dir); }
    void PlayKnockdownEffect(const ry::Vector3& pos, const ry::Vector3& dir) { Knockdown.Play(pos, dir); }
    void PlaySpawnEffect(const ry::Vector3& pos, const ry::Vector3& dir) { Spawn.Play(pos, dir); }
    void PlayDisappearEffect(const ry::Vector3& pos, const ry::Vector3& dir) { Disappear.Play(pos, dir); }

    // ---- effects carried by a character ----
    // A whirl copy, switched on, parented to `parent` at its position + (0, 1.6, 0), facing the
    // parent's forward direction. The caller keeps it and gives it back with ReturnWhirlEffect.
    CacheData PlayWhirlEffect(ry::Transform& parent);
    // Unparents the copy, switches it off and puts it at the end of the whirl pool's free queue.
    void ReturnWhirlEffect(const CacheData& c);
    // A roll-dust copy, switched on, parented to `parent` at its origin, facing backwards.
    CacheData PlayRollEffect(ry::Transform& parent);
    void ReturnRolllEffect(const CacheData& c);

    static constexpr float kWhirlHeight = 1.6f;

    void OnCreate() override;
    void OnSceneLoaded() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CombatEffectsManager"; }

private:
    void GrowDisappearPool();
};

}  // namespace game
