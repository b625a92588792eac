// AnimStateAttackMelee: resolving the hit of a strike, once, at its HitTime.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/ActionDeath.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/Agent.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimStateAttackMelee.h"
#include "game/anim/AnimStateMath.h"
#include "game/combat/CombatEvents.h"
#include "game/combat/StrikeSet.h"
#include "game/combat/StrikeableProp.h"

namespace game {

namespace {

constexpr float kReachSlack = 0.2f;          // the hero's strikes reach WeaponRange + 0.2
constexpr float kHeroConeHalf = 50.0f;       // degrees either side of the hero's facing
// The angle compares the two facings, not positions: 0 means both look the same way, 180 that they
// look in opposite directions.
constexpr float kBackTurned = 90.0f;         // facings this close: the victim has its back turned
constexpr float kFacingEachOther = 165.0f;   // facings this far apart: face to face (within 15 degrees)
constexpr float kEnemyReachShort = 0.5f;     // an enemy's strikes reach WeaponRange - 0.5
constexpr float kEnemyConeHalf = 40.0f;      // degrees
constexpr float kBreakableConeHalf = 60.0f;  // degrees
constexpr int kBreakableCoins = 50;

void Send(Agent& victim, const ActionRef& action) {
    // A victim without an animation component lets the action go (back to its pool) right here.
    if (AnimComponent* anim = victim.GetComponent<AnimComponent>())
        anim->HandleAction(action);
}

// The actions a strike sends carry only the fields the strike fills; the rest are cleared, so a
// recycled action brings nothing of its last use.
void SendInjury(Agent& victim, const ry::Vector3& impuls) {
    ActionHandle<ActionInjury> injury = ActionFactory::Create<ActionInjury>();
    // Without an action the victim shows no reaction, but the caller still takes the health and
    // emits its events.
    if (!injury)
        return;
    injury->Attacker = ry::Ref<Agent>();
    injury->FromWeapon = E_WeaponType::Katana;
    injury->DamageType = E_DamageType::Front;
    injury->Impuls = impuls;
    Send(victim, injury);
}

void SendDeath(Agent& victim) {
    ActionHandle<ActionDeath> death = ActionFactory::Create<ActionDeath>();
    if (!death)
        return;
    death->Attacker = ry::Ref<Agent>();
    death->DecapType = E_CriticalHitType::None;
    death->FromWeapon = E_WeaponType::Katana;
    death->DamageType = E_DamageType::Front;
    death->Impuls = ry::Math::Zero();
    Send(victim, death);
}

void SendBlock(Agent& victim, Agent& attacker) {
    ActionHandle<ActionBlock> block = ActionFactory::Create<ActionBlock>();
    if (!block)
        return;
    // A block names its attacker, unlike the injury and death actions, which clear theirs.
    block->Attacker = ry::Ref<Agent>(&attacker);
    block->FromWeapon = E_WeaponType::Katana;
    block->Time = 0.0f;
    Send(victim, block);
}

}  // namespace

void AnimStateAttackMelee::ResolveHit() {
    const bool isPlayer = Owner->IsPlayer();
    // A full combo is announced before any victim is tested, so it counts even when the last
    // strike hits nothing.
    if (isPlayer && AnimAttackData->FullCombo) {
        Owner->SoundPlay(Owner->KnockDownSound());
        CombatEvents::ComboFinished.Emit(ComboFinishedEvent{Owner, AnimAttackData->ComboIndex});
    }
    const bool last = AnimAttackData->LastAttackInCombo;
    Owner->StartRoutine(
        ShowTrail(AnimAttackData, last ? 1.0f : 2.0f, last ? 0.3f : 0.1f, false, MoveTime - AnimStateMath::Now()));

    // For the hero the target merely decides whether the zone's enemies are tested at all; the
    // target itself gets no special treatment there. Without one the hero still tries the
    // breakables, while an enemy is done after the miss sound. An enemy's target is taken to be
    // the hero.
    Agent* target = Action->Target.Get();
    if (!target) {
        Owner->SoundPlay(Owner->AttackMissSound());
    } else if (isPlayer) {
        if (!HitZoneEnemies())
            return;
    } else {
        HitHero(*target);
        return;
    }
    if (isPlayer)
        HitBreakables();
}

// Walks the list in order and applies each result at once, so a kill from behind or a block spares
// the enemies later in the list but undoes nothing done to earlier ones. Finding nobody in reach
// still returns true, which lets the breakables be tested.
bool AnimStateAttackMelee::HitZoneEnemies() {
    const StrikeSet* set = StrikeSet::Current();
    if (!set || set->EnemyCount() == 0) {
        Owner->SoundPlay(Owner->AttackMissSound());
        return false;
    }
    const BlackBoard& bb = Owner->BlackBoard;
    const ry::Vector3 forward = Owner->Forward();
    // Indexes, not iterators: a victim's reaction (and the listeners of its fate) run inside this loop.
    for (size_t i = 0; i < set->EnemyCount(); ++i) {
        Agent* enemy = set->EnemyAt(i);
        // Gone, or killed and not yet taken off the list: nothing left to hit.
        if (!enemy || !enemy->IsAlive())
            continue;
        const ry::Vector3 v = enemy->Position() - Owner->Position();
        // Out of reach is passed over silently, while in reach but outside the cone sounds a miss,
        // once for each such enemy. With a WeaponRange of 2 a distance of 2.1 is still tested and
        // 2.2 is not.
        if (!(ry::Math::Magnitude(v) < bb.WeaponRange + kReachSlack))
            continue;
        if (ry::Math::Angle(v, forward) >= kHeroConeHalf) {
            Owner->SoundPlay(Owner->AttackMissSound());
            continue;
        }
        BlackBoard& enemyBb = enemy->BlackBoard;
        // Three bands follow from this angle: below 90 the blow kills outright, above 165 a block
        // is possible, and between them ordinary damage applies. At 120, for example, even an
        // enemy that can block is hurt.
        const float facings = ry::Math::Angle(forward, enemy->Forward());

        if (facings < kBackTurned) {
            // Struck from behind: one blow kills, and the strike ends here.
            ry::Log::Info("一刀必杀");
            Owner->SoundPlay(Owner->KnockDownSound());
            // Read before Health is cleared, so that Struck reports all the health the blow took.
            const float damage = enemyBb.Health;
            // Health and status are settled before the death action and the events go out, so
            // their handlers find the enemy at zero health.
            enemyBb.Health = 0.0f;
            enemy->SetStatus(E_CurrentStatus::E_Death);
            SendDeath(*enemy);
            CombatEvents::Killed.Emit(
                KilledEvent{Owner, enemy, enemy->Experience, true, enemy->Position(), enemy->Forward()});
            CombatEvents::Struck.Emit(StruckEvent{Owner, enemy, damage});
            return false;
        }

        // The draw comes last and is made only for an enemy that faces the hero and can block. On
        // 0 or 1 it blocks, with no damage and no Struck event; on 2 it falls through to ordinary
        // damage.
        if (facings > kFacingEachOther && enemy->canBlock && ry::Random::Range(0, 3) < 2) {
            SendBlock(*enemy, *Owner);
            enemy->SetStatus(E_CurrentStatus::E_Block);
            Owner->SoundPlay(Owner->AttackBlockSound());
            CombatEvents::Blocked.Emit(BlockedEvent{Owner, enemy, enemy->Position(), enemy->Forward()});
            return false;
        }

        Owner->SoundPlay(Owner->AttackHitSound());
        const float damage = static_cast<float>(Owner->Attack);
        enemyBb.Health -= damage;
        // Landing exactly on zero kills too. An Attack of 30 against 25 health leaves -5, which is
        // stored as 0, while Struck below still reports the full 30.
        if (enemyBb.Health <= 0.0f) {
            enemyBb.Health = 0.0f;
            enemy->SetStatus(E_CurrentStatus::E_Death);
            SendDeath(*enemy);
            CombatEvents::Killed.Emit(
                KilledEvent{Owner, enemy, enemy->Experience, false, enemy->Position(), enemy->Forward()});
        } else {
            // The impulse is a unit vector pointing from the hero to the enemy, so distance does
            // not change its strength.
            SendInjury(*enemy, ry::Math::Normalized(v));
            enemy->WorldState.SetWSProperty(E_PropKey::E_IDLING, true);
            enemy->SetStatus(E_CurrentStatus::E_Injury);
            CombatEvents::Injured.Emit(InjuredEvent{Owner, enemy, enemy->Position(), enemy->Forward()});
        }
        CombatEvents::Struck.Emit(StruckEvent{Owner, enemy, damage});
    }
    return true;
}

void AnimStateAttackMelee::HitHero(Agent& hero) {
    const ry::Vector3 v = hero.Position() - Owner->Position();
    // With a WeaponRange of 2 the hero must stand closer than 1.5 units. A miss here makes no
    // sound and emits nothing, and a range of 0.5 or less can never hit.
    if (!(ry::Math::Magnitude(v) < Owner->BlackBoard.WeaponRange - kEnemyReachShort &&
          ry::Math::Angle(v, Owner->Forward()) < kEnemyConeHalf))
        return;
    SendInjury(hero, ry::Math::Normalized(v));
    Owner->SoundPlay(Owner->AttackHitSound());
    const float damage = static_cast<float>(Owner->Attack);
    // Unlike the enemy path, this neither clamps Health nor sends a death action: 20 health less
    // 30 damage is -10 when HeroHurt goes out.
    hero.BlackBoard.Health -= damage;
    CombatEvents::HeroHurt.Emit(HeroHurtEvent{Owner, &hero, damage});
    CombatEvents::Struck.Emit(StruckEvent{Owner, &hero, damage});
}

void AnimStateAttackMelee::HitBreakables() {
    const StrikeSet* set = StrikeSet::Current();
    ry::GameObject* gameZone = set ? set->BreakableArea() : nullptr;
    if (!gameZone) {
        ry::Log::Info("不在游戏区域内");
        return;
    }
    const BlackBoard& bb = Owner->BlackBoard;
    const ry::Vector3 forward = Owner->Forward();
    // The list is a member so that its storage is reused; clearing keeps the capacity. Break and
    // the event's listeners run while it is being walked, so they must not lead back into this
    // method.
    m_Breakables.clear();
    gameZone->GetComponentsInChildren<StrikeableProp>(m_Breakables);
    for (StrikeableProp* prop : m_Breakables) {
        const ry::Vector3 v = prop->Position() - Owner->Position();
        // Breakable works as an already broken mark here: a prop is struck while it is false and
        // is set to true afterwards, so a later strike neither breaks it nor pays its coins again.
        if (ry::Math::Angle(v, forward) < kBreakableConeHalf && ry::Math::Magnitude(v) < bb.WeaponRange + kReachSlack &&
            !prop->Breakable) {
            prop->Break();
            prop->Breakable = true;
            CombatEvents::BreakableBroken.Emit(BreakableBrokenEvent{prop, kBreakableCoins});
        }
    }
    // Emptied again so that no prop pointers are kept between strikes, when the props may have
    // gone.
    m_Breakables.clear();
}

}  // namespace game
