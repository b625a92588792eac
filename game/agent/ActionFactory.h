// ActionFactory: the process-wide pools of actions, one first-in first-out queue per action type,
// and the list of actions in use. Create hands out the oldest unused action of a type (or a new
// one), reset and active, in a counted handle; the action comes back to its queue by itself when
// its last handle lets go (see ActionHandle). Main thread only.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "game/agent/ActionHandle.h"

namespace game {

class ActionFactory {
public:
    enum class E_Type : int32_t {
        E_IDLE = 0,
        E_MOVE = 1,
        E_GOTO = 2,
        E_COMBAT_MOVE = 3,
        E_ATTACK = 4,
        E_ATTACK_ROLL = 5,
        E_ATTACK_JUMP = 6,  // has no action class
        E_ATTACK_WHIRL = 7,
        E_INJURY = 8,
        E_DAMAGE_BLOCKED = 9,
        E_BLOCK = 10,
        E_ROLL = 11,
        E_INCOMMING_ATTACK = 12,
        E_WEAPON_SHOW = 13,
        E_Rotate = 14,
        E_USE_LEVER = 15,
        E_PLAY_ANIM = 16,
        E_PLAY_IDLE_ANIM = 17,
        E_DEATH = 18,
        E_KNOCKDOWN = 19,
        E_Teleport = 20,
        E_COUNT = 21,
    };

    // An action of the class for `type`, reset and active; empty (with the error "no Action to
    // create") for E_ATTACK_JUMP and for values outside the action types.
    static ActionRef Create(E_Type type);
    // The same, typed: ActionFactory::Create<ActionAttack>().
    template <class T>
    static ActionHandle<T> Create() {
        return Create(T::kType).template As<T>();
    }

    // Logs "Action Factory m_ActionsInAction " and the number of actions in use, then the type
    // name of each action in use, oldest first.
    static void Report();

    static int InUseCount();              // m_ActionsInAction: live actions (held by a handle)
    static int UnusedCount(E_Type type);  // actions waiting in the queue of `type`
    static int UnusedCount();             // in all queues
    static int PooledCount();             // every action ever constructed
    // Name of the action class for `type` ("ActionGoTo"); "" for E_ATTACK_JUMP and invalid values.
    static const char* ClassName(E_Type type);

private:
    friend void detail::ReleaseAction(ActionBase* action) noexcept;
    // Called when the last handle of `action` lets go.
    static void Return(ActionBase* action);
};

}  // namespace game

RY_ENUM_NAMES(
    game::ActionFactory::E_Type, {game::ActionFactory::E_Type::E_IDLE, "E_IDLE"},
    {game::ActionFactory::E_Type::E_MOVE, "E_MOVE"}, {game::ActionFactory::E_Type::E_GOTO, "E_GOTO"},
    {game::ActionFactory::E_Type::E_COMBAT_MOVE, "E_COMBAT_MOVE"}, {game::ActionFactory::E_Type::E_ATTACK, "E_ATTACK"},
    {game::ActionFactory::E_Type::E_ATTACK_ROLL, "E_ATTACK_ROLL"},
    {game::ActionFactory::E_Type::E_ATTACK_JUMP, "E_ATTACK_JUMP"},
    {game::ActionFactory::E_Type::E_ATTACK_WHIRL, "E_ATTACK_WHIRL"},
    {game::ActionFactory::E_Type::E_INJURY, "E_INJURY"},
    {game::ActionFactory::E_Type::E_DAMAGE_BLOCKED, "E_DAMAGE_BLOCKED"},
    {game::ActionFactory::E_Type::E_BLOCK, "E_BLOCK"}, {game::ActionFactory::E_Type::E_ROLL, "E_ROLL"},
    {game::ActionFactory::E_Type::E_INCOMMING_ATTACK, "E_INCOMMING_ATTACK"},
    {game::ActionFactory::E_Type::E_WEAPON_SHOW, "E_WEAPON_SHOW"}, {game::ActionFactory::E_Type::E_Rotate, "E_Rotate"},
    {game::ActionFactory::E_Type::E_USE_LEVER, "E_USE_LEVER"},
    {game::ActionFactory::E_Type::E_PLAY_ANIM, "E_PLAY_ANIM"},
    {game::ActionFactory::E_Type::E_PLAY_IDLE_ANIM, "E_PLAY_IDLE_ANIM"},
    {game::ActionFactory::E_Type::E_DEATH, "E_DEATH"}, {game::ActionFactory::E_Type::E_KNOCKDOWN, "E_KNOCKDOWN"},
    {game::ActionFactory::E_Type::E_Teleport, "E_Teleport"}, {game::ActionFactory::E_Type::E_COUNT, "E_COUNT"});
