// AgentOrder: what an agent wants (go somewhere, attack, dodge, use an object, stop). The hero
// hands orders to its blackboard (BlackBoard::OrderAdd), which records the wish, writes world-state
// facts and returns the order to AgentOrderFactory. Orders come only from the factory and have one
// owner at a time. A recycled order keeps every field of its previous use except Type, so whoever
// creates one sets every field the blackboard reads for that type.
#pragma once

#include <cstdint>

#include "engine/content/Enum.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/agent/E_AttackType.h"
#include "game/agent/E_InteractionType.h"
#include "game/agent/PoolList.h"

namespace game {

class Agent;
class AnimAttackData;  // an attack move; must derive from ry::Object (it is held through ry::Ref)
class UsableObject;

class AgentOrder {
public:
    enum class E_OrderType : int32_t {
        E_NONE = 0,
        E_GOTO = 1,
        E_ATTACK = 2,
        E_DODGE = 3,
        E_USE = 4,
        E_STOPMOVE = 5,
    };
    // Vocabulary only: an order stores no status.
    enum class E_Status : int32_t {
        E_INVALID = 0,
        E_WAITING = 1,
        E_EXECUTING = 2,
        E_DONE = 3,
        E_FAILED = 4,
    };

    explicit AgentOrder(E_OrderType type) : Type(type) {}
    AgentOrder(const AgentOrder&) = delete;
    AgentOrder& operator=(const AgentOrder&) = delete;

    E_OrderType Type = E_OrderType::E_NONE;
    ry::Vector3 Position{0.0f, 0.0f, 0.0f};   // E_GOTO, E_USE
    ry::Vector3 Direction{0.0f, 0.0f, 0.0f};  // E_GOTO, E_ATTACK, E_DODGE
    ry::Ref<UsableObject> InteractionObject;  // E_USE
    E_InteractionType Interaction = E_InteractionType::None;
    ry::Ref<Agent> Target;  // E_ATTACK; may be empty
    E_AttackType AttackType = E_AttackType::X;
    float MoveSpeedModifier = 0.0f;                // E_GOTO
    ry::Ref<game::AnimAttackData> AnimAttackData;  // E_ATTACK

    // True while the order lies unused in the factory's queue.
    bool IsInPool() const { return m_PoolState == PoolState::Unused; }

private:
    friend class AgentOrderFactory;
    friend class PoolList<AgentOrder>;
    AgentOrder() = default;

    enum class PoolState : uint8_t { NotPooled, InUse, Unused };
    AgentOrder* m_PoolPrev = nullptr;
    AgentOrder* m_PoolNext = nullptr;
    PoolState m_PoolState = PoolState::NotPooled;  // NotPooled: constructed outside the factory
};

}  // namespace game

RY_ENUM_NAMES(game::AgentOrder::E_OrderType, {game::AgentOrder::E_OrderType::E_NONE, "E_NONE"},
              {game::AgentOrder::E_OrderType::E_GOTO, "E_GOTO"}, {game::AgentOrder::E_OrderType::E_ATTACK, "E_ATTACK"},
              {game::AgentOrder::E_OrderType::E_DODGE, "E_DODGE"}, {game::AgentOrder::E_OrderType::E_USE, "E_USE"},
              {game::AgentOrder::E_OrderType::E_STOPMOVE, "E_STOPMOVE"});
RY_ENUM_NAMES(game::AgentOrder::E_Status, {game::AgentOrder::E_Status::E_INVALID, "E_INVALID"},
              {game::AgentOrder::E_Status::E_WAITING, "E_WAITING"},
              {game::AgentOrder::E_Status::E_EXECUTING, "E_EXECUTING"}, {game::AgentOrder::E_Status::E_DONE, "E_DONE"},
              {game::AgentOrder::E_Status::E_FAILED, "E_FAILED"});
