/*
 * Runs an enemy's watch, chase, strike and rest cycle as a chain of tests on the agent's Status.
 * OnUpdate reads the status afresh between steps, so one frame can pass through several of them,
 * and their order matters. The sight tests leave their result in targetDir and targetPos, which
 * the steps after them read at once. Actions go out through Hand to the animation component; the
 * end of a strike comes back as the E_IDLING property, and HandleAction turns reported actions
 * into fear and rage.
 */
#include "game/enemies/EnemyBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionIdle.h"
#include "game/agent/ActionRotate.h"
#include "game/agent/Agent.h"
#include "game/agent/WorldStateProp.h"
#include "game/anim/AnimAttackData.h"
#include "game/anim/AnimComponent.h"
#include "game/effects/CombatEffectsManager.h"
#include "game/player/Player.h"

namespace game {

namespace {

constexpr float kStrikeReachSlack = 0.2f;  // a strike starts within WeaponRange + 0.2
constexpr float kRemovalDelay = 4.0f;      // death to the disappear effect
constexpr float kDestroyDelay = 0.1f;      // the effect to the object going
constexpr float kWalkStepMin = 0.40f, kWalkStepMax = 0.43f;
constexpr float kRunStepMin = 0.25f, kRunStepMax = 0.28f;

}  // namespace

// ---- creation and first frame ----

void EnemyBrain::OnCreate() {
    // Both references are looked up once here. An object without an Agent keeps an empty Owner,
    // and the engine callbacks then return early.
    Owner = ry::Ref<game::Agent>(GetComponent<game::Agent>());
    animComponent = ry::Ref<AnimComponent>(GetComponent<AnimComponent>());
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    switch (m_Traits.canBlock) {
        case Traits::Block::Set:
            owner->canBlock = true;
            break;
        case Traits::Block::Clear:
            owner->canBlock = false;
            break;
        case Traits::Block::AsDesigned:
            break;
    }
    if (m_Traits.fullHealthOnCreate)
        owner->BlackBoard.Health = static_cast<float>(owner->BlackBoard.MaxHealth);
}

void EnemyBrain::OnStart() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    // Registers this brain with the blackboard as an action handler, which is what HandleAction is
    // there for.
    owner->BlackBoard.ActionHandlerAdd(this);
    Activate(GetTransform());
}

// Needs a valid Owner, which OnStart has checked. Rage starts at its minimum, while Fear is left
// as it is, and the world properties get their starting values.
void EnemyBrain::Activate(const ry::Transform& /*transform*/) {
    game::Agent& owner = *Owner;
    BlackBoard& bb = owner.BlackBoard;
    bb.Rage = bb.RageMin;
    WorldState& ws = owner.WorldState;
    ws.SetWSProperty(E_PropKey::E_ORDER, AgentOrder::E_OrderType::E_NONE);
    ws.SetWSProperty(E_PropKey::E_IDLING, false);
    ws.SetWSProperty(E_PropKey::E_AT_TARGET_POS, true);
    for (E_PropKey key :
         {E_PropKey::E_ATTACK_TARGET, E_PropKey::E_LOOKING_AT_TARGET, E_PropKey::E_USE_WORLD_OBJECT,
          E_PropKey::E_PLAY_ANIM, E_PropKey::E_IN_DODGE, E_PropKey::E_IN_WEAPONS_RANGE, E_PropKey::E_WEAPON_IN_HANDS,
          E_PropKey::E_IN_BLOCK, E_PropKey::E_ALERTED, E_PropKey::E_IN_COMBAT_RANGE, E_PropKey::E_AHEAD_OF_ENEMY,
          E_PropKey::E_BEHIND_ENEMY, E_PropKey::MoveToRight, E_PropKey::MoveToLeft})
        ws.SetWSProperty(key, false);
    ws.SetWSProperty(E_PropKey::E_EVENT, E_EventTypes::None);
}

// ---- sight ----

bool EnemyBrain::Alert(const ry::Vector3& heroPosition) {
    const ry::Vector3 d = heroPosition - Owner->Position();
    // Distances are compared squared: with an EyeRange of 6 the limit is 36, so a hero 5 away (25)
    // is noticed and one exactly 6 away is not. Facing plays no part here, unlike in InView.
    if (!(ry::Math::SqrMagnitude(d) < sqrEyeRange()))
        return false;
    targetDir = d;
    return true;
}

// Adds the view cone to the range test. A hero out of range leaves targetDir as it was, but one in
// range and outside the cone sets it to zero; targetPos changes only on success.
bool EnemyBrain::InView(const ry::Vector3& heroPosition) {
    const ry::Vector3 d = heroPosition - Owner->Position();
    if (ry::Math::SqrMagnitude(d) >= sqrEyeRange())
        return false;
    // FieldOfView is the full cone, so 120 degrees allows less than 60 to either side of the
    // forward direction.
    if (ry::Math::Angle(Owner->Forward(), d) < FieldOfView * 0.5f) {
        targetDir = d;
        targetPos = heroPosition;
        return true;
    }
    targetDir = ry::Math::Zero();
    return false;
}

bool EnemyBrain::InAttackView(const ry::Vector3& heroPosition) {
    // InView runs first and refreshes targetDir and targetPos even when the reach test then fails.
    // With a WeaponRange of 2, the hero must be closer than 2.2.
    return InView(heroPosition) &&
           ry::Math::Magnitude(heroPosition - Owner->Position()) < Owner->BlackBoard.WeaponRange + kStrikeReachSlack;
}

// ---- every frame ----

void EnemyBrain::Hand(ActionRef action) {
    // The factory may give no action; callers such as the idle step rely on this test instead of
    // checking themselves.
    if (!action)
        return;
    if (AnimComponent* anim = animComponent.Get())
        anim->HandleAction(std::move(action));
}

void EnemyBrain::OnUpdate() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    BlackBoard& bb = owner->BlackBoard;

    // 1. Death: the removal starts once, and a dead brain does nothing more.
    if (bb.Health <= 0.0f) {
        if (!isDeath) {
            // Health stays at or below 0 while the routine waits, so without this flag every frame
            // would start another removal.
            isDeath = true;
            StartRoutine(PlayTeleport());
        }
        return;
    }

    // The brains watch the one hero of the level; a scene without one leaves them standing.
    const Player* player = Player::Instance();
    game::Agent* hero = player ? player->Agent() : nullptr;
    // Returning here also skips the ground move and the timers, so the status stays frozen until
    // there is a hero.
    if (!hero)
        return;
    const ry::Vector3 heroPosition = hero->Position();
    const float dt = ry::Time::DeltaTime();

    // 2. Keep the body on the ground.
    if (ry::CharacterController* controller = owner->Controller.Get())
        controller->SimpleMove(ry::Math::Zero());

    // 3. Alert: turn towards a hero within sight while watching, else stand.
    if (Alert(heroPosition) && owner->Status() == E_CurrentStatus::E_Idle) {
        // Time adds up only in frames where the hero is in range and the status is E_Idle; any
        // other frame that gets this far sets it back to 0.
        alertStartTime += dt;
        if (ActionHandle<ActionRotate> rotate = ActionFactory::Create<ActionRotate>()) {
            // The turn is given as a direction, with the target left empty.
            rotate->Target = ry::Ref<game::Agent>();
            rotate->Direction = targetDir;
            rotate->RotationModifier = 1.0f;
            Hand(rotate);
        }
        bb.WeaponState = E_WeaponState::Ready;
    } else {
        // This branch also runs while chasing, striking or resting. For a chasing brain, step 5
        // then sets WeaponState again and hands over the move after this idle action, so the order
        // of the two steps must stay.
        Hand(ActionFactory::Create<ActionIdle>());
        alertStartTime = 0.0f;
        bb.WeaponState = E_WeaponState::NotInHands;
    }

    // 4. Alerted long enough: chase.
    if (alertStartTime > alertTime) {
        // With an alertTime of 0.5 and frames of 0.2 seconds, the sums are 0.2, 0.4 and 0.6, so
        // the third frame starts the chase. Step 5 sees the new status in the same frame.
        owner->SetStatus(E_CurrentStatus::E_Move);
        alertStartTime = 0.0f;
    }

    // 5. Chase while the hero is in view.
    if (owner->Status() == E_CurrentStatus::E_Move) {
        if (InView(heroPosition)) {
            bb.MoveDir = ry::Math::Normalized(targetDir);
            E_MotionType motion = E_MotionType::Sprint;
            if (m_Traits.randomChase) {
                // The upper bound is left out, so this casts a number from 0 to 3 to a weapon
                // state.
                bb.WeaponState = static_cast<E_WeaponState>(ry::Random::Range(0, 4));
                motion = ry::Random::Range(0, 2) == 0 ? E_MotionType::Walk : E_MotionType::Run;
            } else {
                bb.WeaponState = E_WeaponState::Ready;
            }
            if (ActionHandle<ActionGoTo> goTo = ActionFactory::Create<ActionGoTo>()) {
                goTo->FinalPosition = targetPos;
                goTo->MoveType = E_MoveType::Forward;
                goTo->Motion = motion;
                Hand(goTo);
            }
        } else {
            // The alert time is already 0 at this point, so a hero lost from view must be watched
            // for the full alert period again before the next chase.
            owner->SetStatus(E_CurrentStatus::E_Idle);
            bb.WeaponState = E_WeaponState::NotInHands;
        }
    }

    // 6. Strike.
    const E_CurrentStatus status = owner->Status();
    // The bowman's form lets through every status but E_Idle and E_Attack, E_Injury among them;
    // the other kinds strike only out of a chase.
    const bool mayStrike = m_Traits.strikesWhileResting
                               ? status != E_CurrentStatus::E_Idle && status != E_CurrentStatus::E_Attack
                               : status == E_CurrentStatus::E_Move;
    if (mayStrike && InAttackView(heroPosition)) {
        IssueStrike(*hero);
        ++m_StrikesIssued;
        // A value left true from before would make step 7 end this strike in the very frame it
        // began.
        owner->WorldState.SetWSProperty(E_PropKey::E_IDLING, false);
        owner->SetStatus(E_CurrentStatus::E_Attack);
        if (m_Traits.strikeResetsAlert)
            alertStartTime = 0.0f;
    }

    // 7. The strike has ended.
    if (owner->Status() == E_CurrentStatus::E_Attack) {
        const WorldStateProp* idling = owner->WorldState.GetWSProperty(E_PropKey::E_IDLING);
        // Until the property turns true the brain stays in E_Attack. Going to E_Injury starts the
        // rest in step 8 of this frame, going to E_Idle skips it.
        if (idling && idling->GetBool())
            owner->SetStatus(m_Traits.afterStrike);
    }

    // 8. Rest. The timer is reset only when it fires.
    const E_CurrentStatus now = owner->Status();
    if (now == E_CurrentStatus::E_Injury || (m_Traits.restsInBlock && now == E_CurrentStatus::E_Block))
        injuryStartTime += dt;
    // A rest cut short keeps its time: with an injuryTime of 0.3, leaving after 0.2 means the next
    // rest ends once a little over 0.1 more has passed.
    if (injuryStartTime > injuryTime) {
        owner->SetStatus(E_CurrentStatus::E_Idle);
        injuryStartTime = 0.0f;
    }
}

void EnemyBrain::IssueStrike(game::Agent& hero) {
    IssueAttack(hero, nullptr);
}

void EnemyBrain::IssueAttack(game::Agent& hero, AnimAttackData* data) {
    ActionHandle<ActionAttack> attack = ActionFactory::Create<ActionAttack>();
    if (!attack)
        return;
    attack->Target = ry::Ref<game::Agent>(&hero);
    // Runs from the enemy to the hero and is not normalized, so its length is the distance between
    // them.
    attack->AttackDir = hero.Position() - Owner->Position();
    attack->Data = ry::Ref<AnimAttackData>(data);
    // The fields are all written because actions are recycled and could otherwise carry values
    // from their last use.
    attack->AttackType = E_AttackType::None;
    attack->Hit = false;
    attack->AttackPhaseDone = false;
    Hand(attack);
}

// ---- physics step and after the updates ----

void EnemyBrain::OnPhysicsStep() {
    // Does not look at health or at the hero, so the emotions keep drifting in frames where
    // OnUpdate returns early.
    if (game::Agent* owner = Owner.Get())
        owner->BlackBoard.UpdateCombatSetting();
}

void EnemyBrain::OnAfterUpdate() {
    game::Agent* owner = Owner.Get();
    if (!owner)
        return;
    const float now = ry::Time::TimeSinceLevelLoad();
    // stepTime moves on only when a step is played. A walking step at 10.0 puts the next between
    // 10.40 and 10.43; after a longer stand the time has passed, so the first step sounds at once.
    // Motions other than walk and run play none.
    if (!(stepTime < now))
        return;
    const E_MotionType motion = owner->BlackBoard.MotionType;
    if (motion == E_MotionType::Walk) {
        owner->SoundPlayStep();
        stepTime = now + ry::Random::Range(kWalkStepMin, kWalkStepMax);
    } else if (motion == E_MotionType::Run) {
        owner->SoundPlayStep();
        stepTime = now + ry::Random::Range(kRunStepMin, kRunStepMax);
    }
}

// ---- emotions ----

void EnemyBrain::HandleAction(ActionRef a) {
    game::Agent* owner = Owner.Get();
    if (!owner || !a)
        return;
    BlackBoard& bb = owner->BlackBoard;
    switch (a->Type) {
        case ActionFactory::E_Type::E_INJURY:
            bb.SetFear(bb.Fear + bb.FearInjuryModificator);
            bb.SetRage(bb.Rage + bb.RageInjuryModificator);
            break;
        case ActionFactory::E_Type::E_ATTACK:
            // The enemy's own attack spends its rage down to the minimum, while an injury adds to
            // it.
            bb.SetRage(bb.RageMin);
            bb.SetFear(bb.Fear + bb.FearAttackModificator);
            break;
        case ActionFactory::E_Type::E_COMBAT_MOVE:
            // Only backing away calms the fear; combat moves in other directions change nothing.
            if (const ActionHandle<ActionCombatMove> move = a.As<ActionCombatMove>();
                move && move->MoveType == E_MoveType::Backward)
                bb.SetFear(bb.FearMin);
            break;
        default:
            break;
    }
}

// ---- removal ----

ry::Routine EnemyBrain::PlayTeleport() {
    co_await ry::WaitSeconds(kRemovalDelay);
    // The owner is fetched again after the wait, since it may have been destroyed in those four
    // seconds.
    game::Agent* owner = Owner.Get();
    if (!owner)
        co_return;
    if (CombatEffectsManager* fx = CombatEffectsManager::Instance())
        fx->PlayDisappearEffect(owner->Position(), owner->Forward());
    // The effect takes its position and direction while the body still exists; the object goes 0.1
    // seconds later, about 4.1 seconds after the routine began.
    ry::Destroy(&owner->GetGameObject(), kDestroyDelay);
}

}  // namespace game
