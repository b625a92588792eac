// AgentOrderFactory: the process-wide pool of orders. Create hands out the oldest unused order
// (or a new one) and lists it as in use; Return puts it at the back of the unused queue. A returned
// order is not cleared: its fields stay readable until the factory hands it out again (the hero
// reads the target and move of its attack order right after the blackboard took it in).
// Main thread only.
#pragma once

#include "game/agent/AgentOrder.h"

namespace game {

class AgentOrderFactory {
public:
    // Never empty. Only Type is set; every other field keeps its previous use's value.
    static AgentOrder* Create(AgentOrder::E_OrderType type);
    // Returning an order that is already in the pool (or none) is refused with an error in the log,
    // so one order can never be handed out to two owners.
    static void Return(AgentOrder* order);
    // Logs "Order Factory in action " and the number of orders in use.
    static void Report();

    static int InUseCount();   // m_InAction
    static int UnusedCount();  // m_UnusedOrders
    static int PooledCount();  // every order ever constructed
};

}  // namespace game
