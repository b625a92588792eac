/*
 * Keeps the actions in pools and moves them between two kinds of list: the waiting queue of their
 * type and the list in use. Create takes an action from its queue, or constructs one, and gives
 * out the first handle; copies of that handle count up through RetainAction, and the ReleaseAction
 * that brings the count to zero calls Return, which queues the action again. All of this works on
 * one pool, built by the first call that needs it. No lock guards it or the counts.
 */
#include "game/agent/ActionFactory.h"

#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionAttackRoll.h"
#include "game/agent/ActionAttackWhirl.h"
#include "game/agent/ActionBlock.h"
#include "game/agent/ActionCombatMove.h"
#include "game/agent/ActionDamageBlocked.h"
#include "game/agent/ActionDeath.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/ActionIdle.h"
#include "game/agent/ActionIncommingAttack.h"
#include "game/agent/ActionInjury.h"
#include "game/agent/ActionKnockdown.h"
#include "game/agent/ActionMove.h"
#include "game/agent/ActionPlayAnim.h"
#include "game/agent/ActionPlayIdleAnim.h"
#include "game/agent/ActionRoll.h"
#include "game/agent/ActionRotate.h"
#include "game/agent/ActionTeleport.h"
#include "game/agent/ActionUseLever.h"
#include "game/agent/ActionWeaponShow.h"

namespace game {
namespace {

constexpr int kTypeCount = static_cast<int>(ActionFactory::E_Type::E_COUNT);

// storage owns the actions and the lists only link them, through the m_PoolPrev and m_PoolNext
// inside each action. An action can therefore be in one list at a time. Growing storage moves the
// unique_ptrs, not the actions, so linked pointers stay good.
struct ActionPool {
    std::array<PoolList<ActionBase>, kTypeCount> m_UnusedActions;  // one first-in first-out queue per type
    PoolList<ActionBase> m_ActionsInAction;                        // live actions, oldest first
    std::vector<std::unique_ptr<ActionBase>> storage;              // every action ever constructed
};

// Guards the array index: 0 to 20 pass, E_COUNT (21) and negative values don't. E_ATTACK_JUMP
// passes too, although it has no class, so a valid type can still have nothing to construct.
bool IsValidType(ActionFactory::E_Type type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < kTypeCount;
}

// Declared ahead because MakePool, above the definition, calls it.
std::unique_ptr<ActionBase> Construct(ActionFactory::E_Type type);

// Actions of every type made when the pool is, so that a fight whose figures all strike, whirl or
// fall at once does not construct them mid-frame: six of each kind the figures issue all fight
// long (the fallen hold their death for seconds), three of the rest. Beyond these the pool grows, and stays grown.
int ActionsAhead(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    switch (type) {
        case T::E_IDLE:
        case T::E_MOVE:
        case T::E_GOTO:
        case T::E_COMBAT_MOVE:
        case T::E_ATTACK:
        case T::E_INJURY:
        case T::E_DAMAGE_BLOCKED:
        case T::E_BLOCK:
        case T::E_Rotate:
        case T::E_ROLL:
        case T::E_DEATH:
        case T::E_KNOCKDOWN:
            return 6;
        default:
            return 3;
    }
}

ActionPool* MakePool() {
    auto* pool = new ActionPool();
    // Room for 21 * 12 = 252 pointers. The loop below fills 96 of them: 12 types with six actions
    // and 8 types with three.
    pool->storage.reserve(static_cast<size_t>(kTypeCount * 12));
    for (int t = 0; t < kTypeCount; ++t)
        for (int i = 0; i < ActionsAhead(static_cast<ActionFactory::E_Type>(t)); ++i) {
            std::unique_ptr<ActionBase> action = Construct(static_cast<ActionFactory::E_Type>(t));
            // E_ATTACK_JUMP stops here on its first round, which leaves its queue empty.
            if (!action)
                break;
            // Queued before the move into storage, since the move leaves `action` null.
            pool->m_UnusedActions[static_cast<size_t>(t)].PushBack(action.get());
            pool->storage.push_back(std::move(action));
        }
    return pool;
}

// Created on first use and never destroyed, so a handle let go during shutdown stays valid.
ActionPool& Pool() {
    static ActionPool* pool = MakePool();
    return *pool;
}

std::unique_ptr<ActionBase> Construct(ActionFactory::E_Type type) {
    using T = ActionFactory::E_Type;
    switch (type) {
        case T::E_IDLE:
            return std::make_unique<ActionIdle>();
        case T::E_MOVE:
            return std::make_unique<ActionMove>();
        case T::E_GOTO:
            return std::make_unique<ActionGoTo>();
        case T::E_COMBAT_MOVE:
            return std::make_unique<ActionCombatMove>();
        case T::E_ATTACK:
            return std::make_unique<ActionAttack>();
        case T::E_ATTACK_ROLL:
            return std::make_unique<ActionAttackRoll>();
        case T::E_ATTACK_WHIRL:
            return std::make_unique<ActionAttackWhirl>();
        case T::E_INJURY:
            return std::make_unique<ActionInjury>();
        case T::E_DAMAGE_BLOCKED:
            return std::make_unique<ActionDamageBlocked>();
        case T::E_BLOCK:
            return std::make_unique<ActionBlock>();
        case T::E_ROLL:
            return std::make_unique<ActionRoll>();
        case T::E_INCOMMING_ATTACK:
            return std::make_unique<ActionIncommingAttack>();
        case T::E_WEAPON_SHOW:
            return std::make_unique<ActionWeaponShow>();
        case T::E_Rotate:
            return std::make_unique<ActionRotate>();
        case T::E_USE_LEVER:
            return std::make_unique<ActionUseLever>();
        case T::E_PLAY_ANIM:
            return std::make_unique<ActionPlayAnim>();
        case T::E_PLAY_IDLE_ANIM:
            return std::make_unique<ActionPlayIdleAnim>();
        case T::E_DEATH:
            return std::make_unique<ActionDeath>();
        case T::E_KNOCKDOWN:
            return std::make_unique<ActionKnockdown>();
        case T::E_Teleport:
            return std::make_unique<ActionTeleport>();
        // Listed without a class, so they end in the null that MakePool and Create both check for.
        case T::E_ATTACK_JUMP:
        case T::E_COUNT:
            break;
    }
    return nullptr;
}

}  // namespace

namespace detail {

void RetainAction(ActionBase* action) noexcept {
    // A count can't rise from zero here; Create sets the first one itself.
    assert(action->m_RefCount > 0 && "a handle was copied from an action that is back in its pool");
    ++action->m_RefCount;
}

void ReleaseAction(ActionBase* action) noexcept {
    assert(action->m_RefCount > 0);
    if (--action->m_RefCount == 0)
        ActionFactory::Return(action);
}

int ActionRefCount(const ActionBase* action) noexcept {
    return action->m_RefCount;
}

}  // namespace detail

// With six attacks live and their queue empty, a seventh Create constructs another; once all seven
// are let go, the queue holds seven.
ActionRef ActionFactory::Create(E_Type type) {
    ActionPool& pool = Pool();
    ActionBase* action = nullptr;
    if (IsValidType(type))
        action = pool.m_UnusedActions[static_cast<size_t>(type)].PopFront();
    if (action) {
        action->m_InPool = false;
    } else {
        std::unique_ptr<ActionBase> created = Construct(type);
        // Reached with null for E_ATTACK_JUMP and for invalid types. Nothing has been added to the
        // pool yet, so the caller just gets an empty handle.
        if (!created) {
            ry::Log::Error("no Action to create");
            return ActionRef();
        }
        action = created.get();
        pool.storage.push_back(std::move(created));
    }
    // Clears only what the subclass's Reset covers. A class without one, such as ActionGoTo, comes
    // back with the values of its last use, so the caller must fill in every field it relies on.
    action->Reset();
    action->SetActive();
    pool.m_ActionsInAction.PushBack(action);

    ActionRef handle;
    // Set directly, because RetainAction asserts that the count is already above zero.
    action->m_RefCount = 1;
    handle.m_Action = action;
    return handle;
}

// The fields are left as they are: Reset runs at the next Create, so a waiting action still holds
// its old Refs until then.
void ActionFactory::Return(ActionBase* action) {
    // Only the last handle's release gets here, once per hand-out.
    assert(action && !action->m_InPool && action->m_RefCount == 0);
    ActionPool& pool = Pool();
    action->SetUnused();
    // Must come before the PushBack below, as both lists use the same links in the action.
    pool.m_ActionsInAction.Remove(action);
    action->m_InPool = true;
    pool.m_UnusedActions[static_cast<size_t>(action->Type)].PushBack(action);
}

void ActionFactory::Report() {
    ActionPool& pool = Pool();
    ry::Log::Info("Action Factory m_ActionsInAction " + std::to_string(pool.m_ActionsInAction.Count()));
    pool.m_ActionsInAction.ForEach([](const ActionBase& a) { ry::Log::Info(ry::EnumName(a.Type)); });
}

// Like the other counts, this builds the pool if nothing has used it yet.
int ActionFactory::InUseCount() {
    return Pool().m_ActionsInAction.Count();
}

int ActionFactory::UnusedCount(E_Type type) {
    // Answers 0 for an invalid type instead of indexing past the array.
    if (!IsValidType(type))
        return 0;
    return Pool().m_UnusedActions[static_cast<size_t>(type)].Count();
}

int ActionFactory::UnusedCount() {
    int total = 0;
    for (const auto& queue : Pool().m_UnusedActions)
        total += queue.Count();
    return total;
}

// Between calls this equals InUseCount() plus UnusedCount(): 0 + 96 in a fresh pool, 1 + 95 after
// one Create. It never falls, as nothing is taken out of storage.
int ActionFactory::PooledCount() {
    return static_cast<int>(Pool().storage.size());
}

// Runs parallel to the switch in Construct, so a new type needs a case in both; without one here,
// ActionBase::ToString gives an empty text. The names are literals, so the caller may keep the
// pointer.
const char* ActionFactory::ClassName(E_Type type) {
    using T = E_Type;
    switch (type) {
        case T::E_IDLE:
            return "ActionIdle";
        case T::E_MOVE:
            return "ActionMove";
        case T::E_GOTO:
            return "ActionGoTo";
        case T::E_COMBAT_MOVE:
            return "ActionCombatMove";
        case T::E_ATTACK:
            return "ActionAttack";
        case T::E_ATTACK_ROLL:
            return "ActionAttackRoll";
        case T::E_ATTACK_WHIRL:
            return "ActionAttackWhirl";
        case T::E_INJURY:
            return "ActionInjury";
        case T::E_DAMAGE_BLOCKED:
            return "ActionDamageBlocked";
        case T::E_BLOCK:
            return "ActionBlock";
        case T::E_ROLL:
            return "ActionRoll";
        case T::E_INCOMMING_ATTACK:
            return "ActionIncommingAttack";
        case T::E_WEAPON_SHOW:
            return "ActionWeaponShow";
        case T::E_Rotate:
            return "ActionRotate";
        case T::E_USE_LEVER:
            return "ActionUseLever";
        case T::E_PLAY_ANIM:
            return "ActionPlayAnim";
        case T::E_PLAY_IDLE_ANIM:
            return "ActionPlayIdleAnim";
        case T::E_DEATH:
            return "ActionDeath";
        case T::E_KNOCKDOWN:
            return "ActionKnockdown";
        case T::E_Teleport:
            return "ActionTeleport";
        case T::E_ATTACK_JUMP:
        case T::E_COUNT:
            break;
    }
    return "";
}

}  // namespace game
