/*
 * Chooses the two-sword fighter's strike by a weighted draw: the cuts go through the base's
 * IssueAttack with their move data, while the whirl is built and handed over here.
 */
#include "game/enemies/ComponentEnemyDoubleSowrdman.h"

#include "engine/core/Random.h"
#include "game/agent/ActionAttackWhirl.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimSet.h"

namespace game {

void ComponentEnemyDoubleSowrdman::IssueStrike(game::Agent& hero) {
    AnimSet* set = Owner->AnimSet.Get();
    const int r = ry::Random::Range(0, 10);
    // The draw runs from 0 to 9: 0 and 1 give X, 2 to 4 give O, 5 to 9 the whirl.
    if (r <= 1) {
        ++m_XStrikes;
        IssueAttack(hero, set ? set->GetFirstAttackAnim(E_WeaponType::Katana, E_AttackType::X) : nullptr);
    } else if (r <= 4) {
        ++m_OStrikes;
        IssueAttack(hero, set ? set->GetFirstAttackAnim(E_WeaponType::Katana, E_AttackType::O) : nullptr);
    } else {
        ++m_Whirls;
        ActionHandle<ActionAttackWhirl> whirl = ActionFactory::Create<ActionAttackWhirl>();
        if (!whirl)
            return;
        // Without an animation set the whirl still goes out, with empty move data.
        whirl->Data = ry::Ref<AnimAttackData>(set ? set->GetWhirlAttackAnim() : nullptr);
        if (AnimComponent* anim = animComponent.Get())
            anim->HandleAction(whirl);
    }
}

}  // namespace game
