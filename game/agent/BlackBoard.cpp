/*
 * Turns a character's orders and actions into wishes, world-state facts and emotion values. An
 * accepted order sets E_ORDER and the desired fields; actions go out to the handlers, and Update
 * later retires a finished one, whose success is written back as a fact such as E_AT_TARGET_POS.
 * World-state access goes through the Owner handle, so without an owner reads give E_NONE or false
 * and writes are dropped. Emotions drift with time and jump on certain actions, both through the
 * clamping setters.
 */
#include "game/agent/BlackBoard.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionPlayAnim.h"
#include "game/agent/ActionUseLever.h"
#include "game/agent/ActionWeaponShow.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrderFactory.h"

namespace game {
namespace {

using OrderType = AgentOrder::E_OrderType;

// Extra reach on top of WeaponRange before a target counts as out of range.
constexpr float kWeaponRangeSlack = 0.2f;
// The engine's vector equality (squared distance below 1e-10).
constexpr float kVectorEqualitySqr = 9.9999994e-11f;

// One hook shared by all blackboards. While it is null, SetStop just stores the flag.
BlackBoard::PlayerStopMoveHook g_PlayerStopMove = nullptr;

// Max is tested first: with Min above Max a value above Max lands on Max.
float ClampEmotion(float value, float min, float max) {
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

}  // namespace

void BlackBoard::SetPlayerStopMoveHook(PlayerStopMoveHook hook) {
    g_PlayerStopMove = hook;
}

void BlackBoard::SetStop(bool value) {
    // Stored before the hook runs, so a hook that reads Stop() sees the new value. The hook is
    // called even when the value has not changed.
    _Stop = value;
    if (IsPlayer && g_PlayerStopMove)
        g_PlayerStopMove(Owner.Get(), value);
}

void BlackBoard::Reset() {
    // Letting go of the handles returns every action nobody else holds to its pool.
    m_ActiveActions.clear();
    // From here on only fields of this object change; Reset does not write the owner's world
    // state, E_ORDER included.
    MotionType = E_MotionType::None;
    WeaponState = E_WeaponState::NotInHands;
    Speed = 0.0f;
    IdleTimer = 0.0f;
    WeaponToSelect = E_WeaponType::None;
    Rage = RageMin;
    Dodge = DodgeMin;
    Fear = FearMin;
    // Taken from MaxHealth at this moment, so a new maximum has to be set before Reset to count
    // here.
    Health = static_cast<float>(MaxHealth);
    MoveDir = ry::Vector3(0.0f, 0.0f, 0.0f);
    DesiredPosition = ry::Vector3(0.0f, 0.0f, 0.0f);
    DesiredDirection = ry::Vector3(0.0f, 0.0f, 0.0f);
    InteractionObject = ry::Ref<UsableObject>();
    Interaction = E_InteractionType::None;
    DesiredAnimation.clear();
    DesiredTarget = ry::Ref<Agent>();
    // Differs from a newly built blackboard, whose attack type starts as X.
    DesiredAttackType = E_AttackType::None;
    DontUpdate = false;
}

// ---- world state of the owner ----

AgentOrder::E_OrderType BlackBoard::CurrentOrder() const {
    const Agent* owner = Owner.Get();
    if (!owner)
        return OrderType::E_NONE;
    // A key without a property gives null, which reads as no order and so leaves the way free for
    // a new one.
    const WorldStateProp* prop = owner->WorldState.GetWSProperty(E_PropKey::E_ORDER);
    return prop ? prop->GetOrder() : OrderType::E_NONE;
}

bool BlackBoard::ReadWorldStateBool(E_PropKey key) const {
    const Agent* owner = Owner.Get();
    if (!owner)
        return false;
    const WorldStateProp* prop = owner->WorldState.GetWSProperty(key);
    return prop ? prop->GetBool() : false;
}

void BlackBoard::WriteWorldState(E_PropKey key, bool value) {
    if (Agent* owner = Owner.Get())
        owner->WorldState.SetWSProperty(key, value);
}

void BlackBoard::WriteWorldState(E_PropKey key, AgentOrder::E_OrderType value) {
    if (Agent* owner = Owner.Get())
        owner->WorldState.SetWSProperty(key, value);
}

ry::Vector3 BlackBoard::OwnerPosition() const {
    const Agent* owner = Owner.Get();
    // Without an owner, distances are measured from the world origin.
    return owner ? owner->Position() : ry::Vector3(0.0f, 0.0f, 0.0f);
}

bool BlackBoard::IsTargetInWeaponRange(const Agent& target) const {
    // With WeaponRange 2.0 the limit is 2.2: a target 2.1 away is in range, one 2.3 away is not.
    return ry::Math::Distance(target.Position(), OwnerPosition()) <= WeaponRange + kWeaponRangeSlack;
}

// ---- orders ----

bool BlackBoard::IsOrderAddPossible(AgentOrder::E_OrderType orderType) const {
    const OrderType current = CurrentOrder();
    // A dodge may break into any order but E_USE. A second dodge during a dodge drops to the rule
    // below and is refused there.
    if (orderType == OrderType::E_DODGE && current != OrderType::E_DODGE)
        return current != OrderType::E_USE;
    // Only idling, walking and stopping give way to other orders: during E_ATTACK a new E_GOTO is
    // refused, while a dodge would be accepted above.
    return current == OrderType::E_NONE || current == OrderType::E_GOTO || current == OrderType::E_STOPMOVE;
}

void BlackBoard::OrderAdd(AgentOrder* order) {
    if (!order) {
        ry::Log::Error("BlackBoard.OrderAdd: no order given");
        return;
    }
    // A refused order leaves wishes and world state as they were, but still reaches the Return at
    // the end.
    if (IsOrderAddPossible(order->Type)) {
        WriteWorldState(E_PropKey::E_ORDER, order->Type);
        switch (order->Type) {
            case OrderType::E_GOTO:
                // Becomes true again when a go-to action succeeds at this DesiredPosition, see
                // ActionDone.
                WriteWorldState(E_PropKey::E_AT_TARGET_POS, false);
                DesiredPosition = order->Position;
                DesiredDirection = order->Direction;
                MoveSpeedModifier = order->MoveSpeedModifier;
                break;
            case OrderType::E_ATTACK: {
                const Agent* target = order->Target.Get();
                // An attack without a target counts as in range, since there is nobody to
                // approach. Update applies the same rule.
                WriteWorldState(E_PropKey::E_IN_WEAPONS_RANGE, !target || IsTargetInWeaponRange(*target));
                DesiredAttackType = order->AttackType;
                DesiredTarget = order->Target;
                DesiredDirection = order->Direction;
                DesiredAttackPhase = order->AnimAttackData;
                break;
            }
            case OrderType::E_DODGE:
                DesiredDirection = order->Direction;
                break;
            case OrderType::E_USE:
                WriteWorldState(E_PropKey::E_USE_WORLD_OBJECT, true);
                // Compares squares, so the limit is 1 unit: 0.5 away gives 0.25 and counts as
                // arrived, 1.5 away gives 2.25 and does not.
                WriteWorldState(E_PropKey::E_AT_TARGET_POS,
                                ry::Math::SqrMagnitude(order->Position - OwnerPosition()) <= 1.0f);
                DesiredPosition = order->Position;
                InteractionObject = order->InteractionObject;
                Interaction = order->Interaction;
                break;
            case OrderType::E_STOPMOVE:
                WriteWorldState(E_PropKey::E_AT_TARGET_POS, true);
                // Moving the wish to the owner's own place also means that an earlier go-to,
                // ending somewhere else, no longer matches in ActionDone.
                DesiredPosition = OwnerPosition();
                break;
            case OrderType::E_NONE:
                break;
        }
    }
    // Comes last because the cases above copy from the order. The factory may hand it out again
    // afterwards, so the caller must not keep the pointer.
    AgentOrderFactory::Return(order);
}

// ---- actions ----

void BlackBoard::ActionAdd(ActionRef action) {
    if (!action) {
        ry::Log::Error("BlackBoard.ActionAdd: no action given");
        return;
    }
    IdleTimer = 0.0f;
    // Listed before the handlers run, so they can already find it through ActionGet. If neither a
    // handler nor the caller keeps a handle, the list's own is the last one and the next Update
    // drops the action while it is still active.
    m_ActiveActions.push_back(action);
    // By index: a handler may register or remove handlers, or add actions, while it runs.
    for (size_t i = 0; i < m_ActionHandlers.size(); ++i) {
        // Do not use this reference after HandleAction: a handler that registers another one can
        // make the vector reallocate.
        HandlerEntry& entry = m_ActionHandlers[i];
        if (entry.tracked && entry.object.IsEmpty())
            continue;  // destroyed; pruned on the next add
        entry.handler->HandleAction(action);
    }
}

ActionRef BlackBoard::ActionGet(int index) const {
    if (index < 0 || index >= ActionCount()) {
        ry::Log::Error("BlackBoard.ActionGet: index " + std::to_string(index) + " is out of range (" +
                       std::to_string(ActionCount()) + " active actions)");
        return ActionRef();
    }
    return m_ActiveActions[static_cast<size_t>(index)];
}

ActionHandle<ActionAttack> BlackBoard::ActionGetAttackAction() const {
    // Actions are appended at the back, so this finds the oldest attack in the list, which may be
    // finished but not yet retired by Update.
    for (const ActionRef& action : m_ActiveActions)
        if (action.Is<ActionAttack>())
            return action.As<ActionAttack>();
    return ActionHandle<ActionAttack>();
}

void BlackBoard::ActionHandlerAdd(IActionHandler* handler) {
    if (!handler) {
        ry::Log::Error("BlackBoard.ActionHandlerAdd: no handler given");
        return;
    }
    // Forget handlers whose component is gone, so the list never holds a dangling pointer's slot.
    std::erase_if(m_ActionHandlers, [](const HandlerEntry& e) { return e.tracked && e.object.IsEmpty(); });
    // Runs after the pruning above; otherwise a new component created at a destroyed one's address
    // would be taken for a duplicate and never registered.
    for (const HandlerEntry& e : m_ActionHandlers)
        if (e.handler == handler)
            return;
    HandlerEntry entry;
    entry.handler = handler;
    // A handler that is not an ry::Object cannot be checked for being alive, so it must be removed
    // with ActionHandlerRemove before it is destroyed.
    if (auto* object = dynamic_cast<ry::Object*>(handler)) {
        entry.object = ry::Ref<ry::Object>(object);
        entry.tracked = true;
    }
    m_ActionHandlers.push_back(std::move(entry));
}

void BlackBoard::ActionHandlerRemove(IActionHandler* handler) {
    for (auto it = m_ActionHandlers.begin(); it != m_ActionHandlers.end(); ++it)
        if (it->handler == handler) {
            // Stopping at the first match is enough because ActionHandlerAdd keeps out duplicates.
            // An unknown handler changes nothing.
            m_ActionHandlers.erase(it);
            return;
        }
}

void BlackBoard::Update() {
    IdleTimer += ry::Time::DeltaTime();

    // At most one finished action per update. An action still active that only this list holds
    // was abandoned by whoever carried it out (a state replaced by a newer action): nobody can
    // finish it any more, so it is let go instead of sitting here for good.
    for (auto it = m_ActiveActions.begin(); it != m_ActiveActions.end();) {
        if ((*it)->IsActive()) {
            if ((*it)->HandleCount() == 1)
                it = m_ActiveActions.erase(it);
            else
                ++it;
            continue;
        }
        // Moved out first, so the action outlives the erase and is no longer listed while
        // ActionDone works on it.
        ActionRef finished = std::move(*it);
        m_ActiveActions.erase(it);
        ActionDone(finished);
        // Leaves out the target and range checks below for this call. With three finished actions
        // waiting, three updates retire them and the fourth refreshes E_IN_WEAPONS_RANGE.
        return;  // `finished` lets go here: back to the pool unless a state still holds it
    }

    if (const Agent* target = DesiredTarget.Get(); target && !target->IsAlive())
        DesiredTarget = ry::Ref<Agent>();

    // Read again because the step above may have just cleared a dead target, in which case the
    // range fact becomes true.
    const Agent* target = DesiredTarget.Get();
    WriteWorldState(E_PropKey::E_IN_WEAPONS_RANGE, !target || IsTargetInWeaponRange(*target));
}

void BlackBoard::ActionDone(const ActionRef& action) {
    if (!action->IsSuccess())
        return;  // failed actions change nothing

    if (auto goTo = action.As<ActionGoTo>()) {
        // Counts only if the walk ended at the current wish. If a newer order moved
        // DesiredPosition 5 units away, the squared distance is 25 and the fact stays unchanged.
        if (ry::Math::SqrMagnitude(goTo->FinalPosition - DesiredPosition) < kVectorEqualitySqr) {
            ry::Log::Info(action->ToString() + " is done, setting E_AT_TARGET_POS to true");
            WriteWorldState(E_PropKey::E_AT_TARGET_POS, true);
        }
    } else if (auto show = action.As<ActionWeaponShow>()) {
        ry::Log::Info(action->ToString() + " is done, setting E_WEAPON_IN_HANDS to " + (show->Show ? "True" : "False"));
        // Serves both drawing and putting away: the fact takes the value of Show.
        WriteWorldState(E_PropKey::E_WEAPON_IN_HANDS, show->Show);
    } else if (action.Is<ActionUseLever>()) {
        WriteWorldState(E_PropKey::E_USE_WORLD_OBJECT, false);
        InteractionObject = ry::Ref<UsableObject>();
        Interaction = E_InteractionType::None;
    } else if (action.Is<ActionPlayAnim>()) {
        WriteWorldState(E_PropKey::E_PLAY_ANIM, false);
        DesiredAnimation.clear();
    }
}

// ---- emotions ----

void BlackBoard::SetRage(float value) {
    // With the default limits of 0 and 0 the result is 0 for a step of either sign, so an emotion
    // stays flat until its limits are loaded.
    Rage = ClampEmotion(value, RageMin, RageMax);
}
void BlackBoard::SetFear(float value) {
    Fear = ClampEmotion(value, FearMin, FearMax);
}
void BlackBoard::SetDodge(float value) {
    Dodge = ClampEmotion(value, DodgeMin, DodgeMax);
}
void BlackBoard::SetBerserk(float value) {
    Berserk = ClampEmotion(value, BerserkMin, BerserkMax);
}

void BlackBoard::UpdateCombatSetting() {
    const float dt = ry::Time::FixedDeltaTime();
    // The modificators are rates per second: 10 with a step of 0.02 s adds 0.2 per call.
    SetRage(Rage + RageModificator * dt);
    SetBerserk(Berserk + BerserkModificator * dt);
    // Fear rises only with a target and E_AHEAD_OF_ENEMY set; otherwise it falls at the same rate.
    if (DesiredTarget && ReadWorldStateBool(E_PropKey::E_AHEAD_OF_ENEMY))
        SetFear(Fear + FearModificator * dt);
    else
        SetFear(Fear - FearModificator * dt);
    // Blocking freezes only Dodge, so its step has to stay behind this return and the other
    // emotions before it.
    if (ReadWorldStateBool(E_PropKey::E_IN_BLOCK))
        return;
    SetDodge(Dodge + DodgeModificator * dt);
}

void BlackBoard::UpdateCombatSetting(const ActionBase* a) {
    if (!a)
        return;
    using T = ActionFactory::E_Type;
    // The casts below are unchecked and rely on Type matching the action's real class. These steps
    // are applied once per call, not scaled by time.
    switch (a->Type) {
        case T::E_DAMAGE_BLOCKED:
            // A broken block costs half an injury: with FearInjuryModificator 20, Fear moves by
            // 10. Berserk changes only when the block holds.
            if (static_cast<const ActionDamageBlocked*>(a)->BreakBlock) {
                SetFear(Fear + FearInjuryModificator * 0.5f);
                SetRage(Rage + RageInjuryModificator * 0.5f);
            } else {
                SetFear(Fear + FearBlockModificator);
                SetRage(Rage + RageBlockModificator);
                SetBerserk(Berserk + BerserkBlockModificator);
            }
            break;
        case T::E_INJURY:
            SetFear(Fear + FearInjuryModificator);
            SetRage(Rage + RageInjuryModificator);
            SetDodge(Dodge + DodgeInjuryModificator);
            SetBerserk(Berserk + BerserkInjuryModificator);
            break;
        case T::E_ATTACK_WHIRL:
        case T::E_ATTACK_ROLL:
            SetBerserk(BerserkMin);
            break;
        case T::E_ATTACK:
            // An attack spends all Rage, while Dodge and Fear move by their own steps.
            SetRage(RageMin);
            SetDodge(Dodge + DodgeAttackModificator);
            SetFear(Fear + FearAttackModificator);
            break;
        case T::E_BLOCK:
            // Dodge then stays at its minimum as long as E_IN_BLOCK holds, because the drift skips
            // it.
            SetDodge(DodgeMin);
            break;
        case T::E_COMBAT_MOVE:
            if (static_cast<const ActionCombatMove*>(a)->MoveType == E_MoveType::Backward)
                SetFear(FearMin);
            break;
        default:
            break;
    }
}

}  // namespace game
