// WorldStatePropFactory: the process-wide pool of world-state properties. Create takes the oldest
// unused property (or a new one) and fills in key, value, kind and the level time; Return marks it
// unused (PropKey E_INVALID) and queues it. The pool grows to the largest number of properties in
// use at once and never shrinks. Main thread only.
#pragma once

#include "engine/math/Math.h"
#include "game/agent/WorldStateProp.h"

namespace game {

class WorldStatePropFactory {
public:
    static WorldStateProp* Create(E_PropKey key, bool value);
    static WorldStateProp* Create(E_PropKey key, int32_t value);
    static WorldStateProp* Create(E_PropKey key, float value);
    static WorldStateProp* Create(E_PropKey key, Agent* value);
    static WorldStateProp* Create(E_PropKey key, ry::Vector3 value);
    static WorldStateProp* Create(E_PropKey key, E_EventTypes value);
    static WorldStateProp* Create(E_PropKey key, AgentOrder::E_OrderType value);

    // Value, PropType and Time stay as they were. A property that is already unused is refused
    // with an error in the log, so it can never sit twice in the queue.
    static void Return(WorldStateProp* prop);

    static int UnusedCount();
    static int PooledCount();  // every property ever constructed
    static int InUseCount() { return PooledCount() - UnusedCount(); }

private:
    template <class V, class T>
    static WorldStateProp* Take(E_PropKey key, E_PropType type, T value);
};

}  // namespace game
