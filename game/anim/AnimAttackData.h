// AnimAttackData: one attack move of a character — its clip, the timing of the hit and of the
// lunge, damage, critical kind, block breaking and the effect objects of the strike (sword trail,
// dust). Moves are created by the character's animation set when it is created and live as long
// as it; every attack of that character shares them. The hero's combo logic writes the combo
// fields (FirstAttackInCombo, LastAttackInCombo, ComboIndex, FullCombo, ComboStep); nothing else
// changes a move after it was made.
//
// Times are seconds after the move starts (level time, whatever speed its clip plays at).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/agent/E_CriticalHitType.h"

namespace ry {
class Animation;
class GameObject;
class Material;
class RenderComponent;
class Transform;
}  // namespace ry

namespace game {

class AnimAttackData : public ry::Object {
public:
    // Short form (enemy moves): the lunge runs from 0 to 0.7 x attackEndTime; no block breaking,
    // no impulse, no slow motion, critical factor 1.
    AnimAttackData(std::string animName, ry::GameObject* trail, float moveDistance, float hitTime, float attackEndTime,
                   float hitDamage, float hitAngle, float hitMomentum, E_CriticalHitType criticalType,
                   bool areaKnockDown);
    // Long form: every value given.
    AnimAttackData(std::string animName, ry::GameObject* trail, float moveDistance, float hitTime, float moveStartTime,
                   float moveEndTime, float attackEndTime, float hitDamage, float hitAngle, float hitMomentum,
                   E_CriticalHitType criticalType, float criticalMod, bool areaKnockDown, bool breakBlock,
                   bool useImpuls, bool sloMotion);
    ~AnimAttackData() override = default;

    std::string AnimName;                                  // clip to play
    std::array<ry::Ref<AnimAttackData>, 6> NextAttacks{};  // created empty; not used
    float MoveDistance = 0.0f;                             // lunge along the attacker's facing
    float AttackMoveStartTime = 0.0f;                      // lunge start
    float AttackMoveEndTime = 0.0f;                        // lunge end
    float AttackEndTime = 0.0f;                            // end of the attack phase
    float ZanshinEndTime = 0.0f;                           // not used
    float HitTime = 0.0f;                                  // when the hit is applied
    float HitDamage = 0.0f;                                // read by the bow; melee hits use the attacker's Attack
    float HitAngle = 0.0f;
    float HitMomentum = 0.0f;
    E_CriticalHitType HitCriticalType = E_CriticalHitType::None;  // None: never critical
    bool HitAreaKnockdown = false;
    bool BreakBlock = false;
    bool UseImpuls = false;
    float CriticalModificator = 1.0f;  // factor on the critical chance
    bool SloMotion = false;

    ry::Ref<ry::GameObject> Trail;         // sword-trail object, or none
    ry::Ref<ry::Transform> Parent;         // the trail's parent, placed at the character by the trail routine
    ry::Ref<ry::GameObject> Dust;          // the trail's child "dust", or none
    ry::Ref<ry::Animation> AnimationDust;  // the dust's animation player ("Anim_Dust")
    ry::Ref<ry::Animation> Animation;      // the animation player on the trail's parent; not used
    ry::Material* Material = nullptr;      // the trail renderer's own material ("_TintColor")
    ry::Material* MaterialDust = nullptr;  // the dust renderer's own material ("_TintColor")

    bool FirstAttackInCombo = true;
    bool LastAttackInCombo = true;  // the melee state shows a longer trail for the last move
    int ComboIndex = 0;
    bool FullCombo = false;
    int ComboStep = 0;

    // The materials, or null once their renderers are gone (the trail template was destroyed).
    ry::Material* TrailMaterial() const;
    ry::Material* DustMaterial() const;

    // Runs of the trail and dust routines; a newer run takes the effect over from an older one.
    uint32_t TrailRun = 0;
    uint32_t DustRun = 0;

    // "AnimAttackData: <AnimName>"
    std::string ToString() const;

private:
    void ResolveEffects(ry::GameObject* trail, bool lookOnTrailFirst);

    ry::Ref<ry::RenderComponent> m_MaterialOwner;
    ry::Ref<ry::RenderComponent> m_MaterialDustOwner;
};

}  // namespace game
