// BlackBoard: a character's tuning (speeds, ranges, health, knockdown and critical rules, emotion
// limits), live state (health, speed, motion, weapon state, emotions), current wishes (desired
// position, direction, target, attack, animation, used object) and the machinery that takes orders
// in and tracks actions. Each Agent owns one; its tuning fields load with the agent from the scene
// or prefab ("BlackBoard": { ... }).
//
// Orders: OrderAdd accepts or refuses an order by the current order in world-state key E_ORDER,
// records the wish, writes world-state facts and returns the order to AgentOrderFactory (its fields
// stay readable until the factory hands it out again).
// Actions: ActionAdd keeps a handle in the active list and delivers the action to every registered
// handler; Update processes at most one finished action per call and lets go of it, and lets go of
// active actions that nothing but the list holds any more (abandoned: nobody can finish them).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionHandle.h"
#include "game/agent/AgentOrder.h"
#include "game/agent/E_AttackType.h"
#include "game/agent/E_DamageType.h"
#include "game/agent/E_InteractionType.h"
#include "game/agent/E_LookType.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/E_MoveType.h"
#include "game/agent/E_PropKey.h"
#include "game/agent/E_WeaponState.h"
#include "game/agent/E_WeaponType.h"
#include "game/agent/IActionHandler.h"

namespace game {

class Agent;
class AnimAttackData;
class TeleportPoint;
class UsableObject;

class BlackBoard {
public:
    // Room for the handlers a figure registers (its animation component and brain) from the start,
    // so a figure switched on mid-fight registers them without allocating.
    BlackBoard() { m_ActionHandlers.reserve(4); }
    BlackBoard(const BlackBoard&) = delete;
    BlackBoard& operator=(const BlackBoard&) = delete;

    // ---- owner ----
    ry::Ref<Agent> Owner;                   // set by the agent when it is created
    ry::Ref<ry::GameObject> myOwnerObject;  // the owner's scene object

    // ---- live state and tuning ----
    E_MotionType MotionType = E_MotionType::None;  // written by the animation states
    E_WeaponState WeaponState = E_WeaponState::NotInHands;
    E_WeaponType WeaponSelected = E_WeaponType::Katana;
    E_WeaponType WeaponToSelect = E_WeaponType::None;
    bool IsPlayer = false;     // the hero sets it on its first frame; decides when Update runs
    float WeaponRange = 2.0f;  // reach in scene units; E_IN_WEAPONS_RANGE uses WeaponRange + 0.2
    float CombatRange = 4.0f;
    float MaxSprintSpeed = 8.0f;  // units per second
    float MaxRunSpeed = 4.0f;
    float MaxWalkSpeed = 1.5f;
    float MaxCombatMoveSpeed = 1.0f;
    int countDamageLevel = 0;  // the hero's upgrade levels, loaded from the saved progress
    int countHealthLevel = 0;
    int countCriticalLevel = 0;
    std::vector<int> DamageLevelValue;      // attack value per damage level
    std::vector<int> HealthLevelValue;      // maximum health per health level
    std::vector<float> CriticalLevelValue;  // weapon range per critical level
    int MaxHealth = 100;                    // health after a reset
    float MaxKnockdownTime = 4.0f;
    float SpeedSmooth = 2.0f;
    float RotationSmooth = 2.0f;  // the rotate state turns RotationSmooth * 360 degrees per second
    float RotationSmoothInMove = 8.0f;
    float RollDistance = 4.0f;
    float MoveSpeedModifier = 1.0f;  // copied from E_GOTO orders
    float DontAttackTimer = 2.0f;
    bool KnockDown = true;
    bool KnockDownDamageDeadly = true;  // a character in the Knockdown motion counts as knocked down
    bool Invulnerable = false;
    bool CriticalAllowed = true;
    bool DamageOnlyFromBack = false;
    float CriticalHitModifier = 1.0f;  // factor on the chance of a critical hit against this character

    // Emotion limits and drift per second; steps on injury, blocked hit and own attack.
    float RageMin = 0.0f, RageMax = 0.0f, RageModificator = 0.0f;
    float DodgeMin = 0.0f, DodgeMax = 0.0f, DodgeModificator = 0.0f;
    float FearMin = 0.0f, FearMax = 0.0f, FearModificator = 0.0f;
    float BerserkMin = 0.0f, BerserkMax = 0.0f, BerserkModificator = 0.0f;
    float RageInjuryModificator = 0.0f, DodgeInjuryModificator = 0.0f, FearInjuryModificator = 0.0f,
          BerserkInjuryModificator = 0.0f;
    float RageBlockModificator = 0.0f, FearBlockModificator = 0.0f, BerserkBlockModificator = 0.0f;
    float DodgeAttackModificator = 0.0f, FearAttackModificator = 0.0f;

    float Speed = 0.0f;  // current movement speed, written by the movement states
    float Health = 100.0f;
    float Rage = 0.0f;  // emotions: write them through SetRage and its siblings (they clamp)
    float Fear = 0.0f;
    float Dodge = 0.0f;
    float Berserk = 0.0f;
    float IdleTimer = 0.0f;  // seconds since the last ActionAdd

    ry::Vector3 MoveDir{0.0f, 0.0f, 0.0f};
    ry::Vector3 DesiredPosition{0.0f, 0.0f, 0.0f};
    ry::Vector3 DesiredDirection{0.0f, 0.0f, 0.0f};
    ry::Ref<UsableObject> InteractionObject;
    E_InteractionType Interaction = E_InteractionType::None;
    std::string DesiredAnimation;
    ry::Ref<Agent> DesiredTarget;  // cleared by Update once that agent is no longer alive
    E_AttackType DesiredAttackType = E_AttackType::X;
    ry::Ref<AnimAttackData> DesiredAttackPhase;
    ry::Ref<Agent> DesiredAttacker;
    ry::Ref<Agent> Attacker;
    E_WeaponType AttackerWeapon = E_WeaponType::Katana;
    E_DamageType DamageType = E_DamageType::Front;
    ry::Vector3 Impuls{0.0f, 0.0f, 0.0f};
    E_LookType LookType = E_LookType::None;  // read by the go-to state
    E_MoveType MoveType = E_MoveType::None;  // written by the combat-move state
    float DistanceToTarget = 0.0f;
    ry::Ref<TeleportPoint> TeleportDestination;  // set by the hero's teleport
    ry::Ref<Agent> DangerousFriend;
    float DistanceToDangerousFriend = 0.0f;
    bool DontUpdate = true;  // the owner skips Update while true; the first Reset clears it
    bool ReactOnHits = true;

    // ---- derived ----
    float sqrWeaponRange() const { return WeaponRange * WeaponRange; }
    float sqrCombatRange() const { return CombatRange * CombatRange; }

    // ---- Stop: writing it on the hero forwards to the hero's stop-move operation ----
    bool Stop() const { return _Stop; }
    void SetStop(bool value);
    // The hero's module installs the forwarding once: fn(owner, value) calls Player::StopMove.
    using PlayerStopMoveHook = void (*)(Agent* owner, bool stop);
    static void SetPlayerStopMoveHook(PlayerStopMoveHook hook);

    // ---- operations ----
    // Empties the active list (letting go of its handles), clears live state and wishes, and
    // clears DontUpdate. Registered handlers and every tuning field stay.
    void Reset();

    bool IsOrderAddPossible(AgentOrder::E_OrderType orderType) const;
    // Takes the order in (when possible) and always returns it to AgentOrderFactory.
    void OrderAdd(AgentOrder* order);

    // Sets IdleTimer 0, keeps a handle in the active list, then calls HandleAction on every
    // registered handler in registration order (a handler may add actions in turn).
    void ActionAdd(ActionRef action);
    ActionRef ActionGet(int index) const;  // empty (and an error logged) when out of range
    int ActionCount() const { return static_cast<int>(m_ActiveActions.size()); }
    ActionHandle<ActionAttack> ActionGetAttackAction() const;

    // Adds a handler unless it is registered already. A handler that is a component (or any
    // ry::Object) is skipped and forgotten once it has been destroyed.
    void ActionHandlerAdd(IActionHandler* handler);
    void ActionHandlerRemove(IActionHandler* handler);
    int ActionHandlerCount() const { return static_cast<int>(m_ActionHandlers.size()); }

    // Called by the owning agent every step unless DontUpdate is set.
    void Update();

    // Emotion setters: store, then clamp (above Max becomes Max, otherwise below Min becomes Min).
    void SetRage(float value);
    void SetFear(float value);
    void SetDodge(float value);
    void SetBerserk(float value);
    // Emotion drift over one fixed physics step (the enemy brains call it every step).
    void UpdateCombatSetting();
    // Emotion reaction to an action (nothing for null).
    void UpdateCombatSetting(const ActionBase* a);

    template <class F>
    void Fields(F& f) {
        f("WeaponSelected", WeaponSelected);
        f("IsPlayer", IsPlayer);
        f("WeaponRange", WeaponRange);
        f("CombatRange", CombatRange);
        f("MaxSprintSpeed", MaxSprintSpeed);
        f("MaxRunSpeed", MaxRunSpeed);
        f("MaxWalkSpeed", MaxWalkSpeed);
        f("MaxCombatMoveSpeed", MaxCombatMoveSpeed);
        f("countDamageLevel", countDamageLevel);
        f("countHealthLevel", countHealthLevel);
        f("countCriticalLevel", countCriticalLevel);
        f("DamageLevelValue", DamageLevelValue);
        f("HealthLevelValue", HealthLevelValue);
        f("CriticalLevelValue", CriticalLevelValue);
        f("MaxHealth", MaxHealth);
        f("MaxKnockdownTime", MaxKnockdownTime);
        f("SpeedSmooth", SpeedSmooth);
        f("RotationSmooth", RotationSmooth);
        f("RotationSmoothInMove", RotationSmoothInMove);
        f("RollDistance", RollDistance);
        f("MoveSpeedModifier", MoveSpeedModifier);
        f("DontAttackTimer", DontAttackTimer);
        f("KnockDown", KnockDown);
        f("KnockDownDamageDeadly", KnockDownDamageDeadly);
        f("Invulnerable", Invulnerable);
        f("CriticalAllowed", CriticalAllowed);
        f("DamageOnlyFromBack", DamageOnlyFromBack);
        f("CriticalHitModifier", CriticalHitModifier);
        f("RageMin", RageMin);
        f("RageMax", RageMax);
        f("RageModificator", RageModificator);
        f("DodgeMin", DodgeMin);
        f("DodgeMax", DodgeMax);
        f("DodgeModificator", DodgeModificator);
        f("FearMin", FearMin);
        f("FearMax", FearMax);
        f("FearModificator", FearModificator);
        f("BerserkMin", BerserkMin);
        f("BerserkMax", BerserkMax);
        f("BerserkModificator", BerserkModificator);
        f("RageInjuryModificator", RageInjuryModificator);
        f("DodgeInjuryModificator", DodgeInjuryModificator);
        f("FearInjuryModificator", FearInjuryModificator);
        f("BerserkInjuryModificator", BerserkInjuryModificator);
        f("RageBlockModificator", RageBlockModificator);
        f("FearBlockModificator", FearBlockModificator);
        f("BerserkBlockModificator", BerserkBlockModificator);
        f("DodgeAttackModificator", DodgeAttackModificator);
        f("FearAttackModificator", FearAttackModificator);
        f("LookType", LookType);
        f("ReactOnHits", ReactOnHits);
    }

private:
    struct HandlerEntry {
        IActionHandler* handler = nullptr;
        ry::Ref<ry::Object> object;  // set when the handler is an engine object (a component)
        bool tracked = false;        // handler is an engine object: check that it is alive
    };

    void ActionDone(const ActionRef& action);
    ry::Vector3 OwnerPosition() const;
    bool IsTargetInWeaponRange(const Agent& target) const;
    void WriteWorldState(E_PropKey key, bool value);
    void WriteWorldState(E_PropKey key, AgentOrder::E_OrderType value);
    AgentOrder::E_OrderType CurrentOrder() const;
    bool ReadWorldStateBool(E_PropKey key) const;

    std::vector<ActionRef> m_ActiveActions;
    std::vector<HandlerEntry> m_ActionHandlers;
    bool _Stop = false;
};

}  // namespace game
