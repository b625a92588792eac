/*
 * Hands out world-state properties and takes them back through one shared pool. The Create
 * overloads differ only in the value class and kind they give to Take, which reuses the front of
 * the unused queue or constructs a property when the queue is empty. Return puts a property at the
 * back. The storage list owns them all for good, while the queue only links the free ones.
 */
#include "game/agent/WorldStatePropFactory.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/agent/Agent.h"

namespace game {
namespace {

struct PropPool {
    PoolList<WorldStateProp> unused;  // first in, first out
    // Held by pointer, so the vector can grow without moving a property that a world state points
    // to.
    std::vector<std::unique_ptr<WorldStateProp>> storage;
};

// Created on first use and never destroyed, so a world state torn down during shutdown can still
// return its properties.
PropPool& Pool() {
    static PropPool* pool = new PropPool();
    return *pool;
}

// Without a current runtime there is no level to time, and the stamp is 0.
float LevelTime() {
    return ry::Runtime::HasCurrent() ? ry::Time::TimeSinceLevelLoad() : 0.0f;
}

}  // namespace

template <class V, class T>
WorldStateProp* WorldStatePropFactory::Take(E_PropKey key, E_PropType type, T value) {
    PropPool& pool = Pool();
    WorldStateProp* prop = pool.unused.PopFront();
    if (!prop) {
        // std::make_unique could not reach the private constructor; the factory can, as a friend.
        pool.storage.push_back(std::unique_ptr<WorldStateProp>(new WorldStateProp()));
        prop = pool.storage.back().get();
    }
    prop->m_InPool = false;
    prop->PropKey = key;
    prop->PropType = type;
    prop->Time = LevelTime();
    // This destroys the value left by the previous user and builds the new one in place, even when
    // both are of the same class.
    prop->m_Value.template emplace<V>(value);
    return prop;
}

WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, bool value) {
    return Take<ValueBool>(key, E_PropType::E_BOOL, value);
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, int32_t value) {
    return Take<ValueInt>(key, E_PropType::E_INT, value);
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, float value) {
    return Take<ValueFloat>(key, E_PropType::E_FLOAT, value);
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, Agent* value) {
    // Wrapped in a Ref here, so the property does not keep a bare pointer to an agent that may be
    // destroyed.
    return Take<ValueAgent>(key, E_PropType::E_AGENT, ry::Ref<Agent>(value));
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, ry::Vector3 value) {
    return Take<ValueVector>(key, E_PropType::E_VECTOR, value);
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, E_EventTypes value) {
    return Take<ValueEvent>(key, E_PropType::E_EVENT, value);
}
WorldStateProp* WorldStatePropFactory::Create(E_PropKey key, AgentOrder::E_OrderType value) {
    return Take<ValueOrder>(key, E_PropType::E_ORDER, value);
}

void WorldStatePropFactory::Return(WorldStateProp* prop) {
    if (!prop)
        return;
    // The queue links are stored in the property itself, so it can hold only one place in the
    // queue at a time.
    if (prop->m_InPool) {
        ry::Log::Error("WorldStatePropFactory: property returned twice; the second return is ignored");
        return;
    }
    prop->PropKey = E_PropKey::E_INVALID;
    prop->m_InPool = true;
    Pool().unused.PushBack(prop);
}

int WorldStatePropFactory::UnusedCount() {
    return Pool().unused.Count();
}
// Counts used and unused properties alike: with 5 constructed and 2 queued, InUseCount gives 3.
int WorldStatePropFactory::PooledCount() {
    return static_cast<int>(Pool().storage.size());
}

}  // namespace game
