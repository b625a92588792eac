// AnimSetPlayer: the hero's clips, the 24 moves of the hero's combos and the finishing move. The
// moves are created with the component, in index order, each with its sword trail from the trail
// template ("trails_combo01"), which the set instantiates; the hero's combo logic indexes AttackData.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "game/anim/AnimSet.h"

namespace ry {
class GameObject;
}

namespace game {

class AnimSetPlayer : public AnimSet {
public:
    static constexpr int kAttackCount = 24;

    std::array<std::unique_ptr<AnimAttackData>, kAttackCount> AttackData;  // the combo moves
    std::unique_ptr<AnimAttackData> AttackKnockdown;                       // the finishing move
    ry::Ref<ry::GameObject> Trails;                                        // the instantiated trail template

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
    AnimAttackData* GetFatalityAttack() { return AttackKnockdown.get(); }

    // The clip and trail object names of move `index` (0..23) as the move table gives them.
    static std::string_view AttackClipName(int index);
    static std::string_view AttackTrailName(int index);

    void OnCreate() override;
    const char* TypeName() const override { return "AnimSetPlayer"; }
    void OnDestroy() override;
};

}  // namespace game
