// WorldStateProp: one typed fact of a character's world state (a slot of WorldState). Properties
// are pooled by WorldStatePropFactory; a property is either in exactly one slot of one world state
// (PropKey = its slot) or unused in the factory queue (PropKey = E_INVALID). The value is stored in
// the property itself, so a set allocates nothing once the pool is warm.
//
// Do not keep a property across a set of the same key: the old one goes back to the pool and may
// be handed to another key or agent.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Math.h"
#include "game/agent/E_PropKey.h"
#include "game/agent/E_PropType.h"
#include "game/agent/PoolList.h"
#include "game/agent/ValueAgent.h"
#include "game/agent/ValueBool.h"
#include "game/agent/ValueEvent.h"
#include "game/agent/ValueFloat.h"
#include "game/agent/ValueInt.h"
#include "game/agent/ValueOrder.h"
#include "game/agent/ValueVector.h"

namespace game {

class WorldStateProp {
public:
    WorldStateProp(const WorldStateProp&) = delete;
    WorldStateProp& operator=(const WorldStateProp&) = delete;

    E_PropKey PropKey = E_PropKey::E_INVALID;
    E_PropType PropType = E_PropType::E_INVALID;
    float Time = 0.0f;  // level time when the property was created or reused; written only

    // The value object, or null before the first use.
    const Value* PropValue() const;

    // The held value when it is of the matching value class, else the kind's default
    // (false, 0, 0.0, zero vector, no agent, None, E_NONE). The check is by value class.
    bool GetBool() const;
    int32_t GetInt() const;
    float GetFloat() const;
    ry::Vector3 GetVector() const;
    Agent* GetAgent() const;
    E_EventTypes GetEvent() const;
    AgentOrder::E_OrderType GetOrder() const;

    std::string_view PropName() const { return ry::EnumName(PropKey); }

    // Same PropType and an equal value: booleans, integers, events and orders by value, floats
    // exactly, vectors within a squared distance of 1e-10, agents by identity (two empty or
    // destroyed references are equal). PropKey and Time are not compared. False for null.
    bool Equals(const WorldStateProp* other) const;
    bool operator==(const WorldStateProp& other) const { return Equals(&other); }
    // Null-aware comparison: an empty reference equals only an empty reference.
    static bool AreEqual(const WorldStateProp* a, const WorldStateProp* b);

    // PropName + ": " + the value's text form ("E_ORDER: E_GOTO").
    std::string ToString() const;

    bool IsInPool() const { return m_InPool; }

private:
    friend class WorldStatePropFactory;
    friend class PoolList<WorldStateProp>;
    WorldStateProp() = default;  // only the factory makes properties

    using Storage =
        std::variant<std::monostate, ValueBool, ValueInt, ValueFloat, ValueVector, ValueAgent, ValueEvent, ValueOrder>;
    Storage m_Value;
    bool m_InPool = false;
    WorldStateProp* m_PoolPrev = nullptr;
    WorldStateProp* m_PoolNext = nullptr;
};

}  // namespace game
