#include "game/enemies/HeroDamage.h"

#include "game/agent/ActionFactory.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimStateCalls.h"
#include "game/player/Player.h"

namespace game {

Agent* HeroDamage::Hurt(const ry::Vector3& impuls, float damage) {
    Player* player = Player::Instance();
    Agent* hero = player ? player->Agent() : nullptr;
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
    player->comboHitNum = 0;
    hero->BlackBoard.Health -= damage;
    AnimStateCalls::ShowComboMessage(player->comboHitNum);
    return hero;
}

}  // namespace game
