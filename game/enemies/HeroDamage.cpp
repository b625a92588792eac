#include "game/enemies/HeroDamage.h"

#include "game/agent/ActionFactory.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimComponent.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/StrikeSet.h"

namespace game {

Agent* HeroDamage::Hurt(const ry::Vector3& impuls, float damage) {
    const StrikeSet* set = StrikeSet::Current();
    Agent* hero = set ? set->HeroAgent() : nullptr;
    if (!hero)
        return nullptr;
    if (ActionHandle<ActionInjury> injury = ActionFactory::Create<ActionInjury>()) {
        // Only the push is filled; a recycled injury brings nothing of its last use.
        injury->Attacker = ry::Ref<Agent>();
        injury->FromWeapon = E_WeaponType::Katana;
        injury->DamageType = E_DamageType::Front;
        injury->Impuls = impuls;
        if (AnimComponent* anim = hero->GetComponent<AnimComponent>())
            anim->HandleAction(injury);
    }
    hero->BlackBoard.Health -= damage;
    // The hero's hit counter goes back to 0 (and the HUD is told) on HeroHurt.
    CombatEvents::HeroHurt.Emit(HeroHurtEvent{nullptr, hero, damage});
    CombatEvents::Struck.Emit(StruckEvent{nullptr, hero, damage});
    return hero;
}

}  // namespace game
