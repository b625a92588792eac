/*
 * Recycles orders so that a new one is constructed only when no unused one is left. An order moves
 * between two lists, in use and unused, while storage owns it throughout. Create and Return are
 * the two crossings, and m_PoolState on the order records which side it is on, which lets Return
 * refuse a wrong call before touching the lists.
 */
#include "game/agent/AgentOrderFactory.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

// The lists hold plain pointers linked through the orders' own m_PoolPrev and m_PoolNext, so an
// order can be in one list at a time. Storage holds unique_ptrs, so orders keep their address when
// the vector grows.
struct OrderPool {
    PoolList<AgentOrder> m_UnusedOrders;  // first in, first out
    PoolList<AgentOrder> m_InAction;      // handed out, not yet returned, in hand-out order
    std::vector<std::unique_ptr<AgentOrder>> storage;
};

// Created on first use and never destroyed, so a late Return during shutdown stays valid.
OrderPool& Pool() {
    static OrderPool* pool = new OrderPool();
    return *pool;
}

}  // namespace

// The first Create constructs an order, giving PooledCount 1; after its Return, the next Create
// reuses it and the count stays 1.
AgentOrder* AgentOrderFactory::Create(AgentOrder::E_OrderType type) {
    OrderPool& pool = Pool();
    AgentOrder* order = pool.m_UnusedOrders.PopFront();
    if (order) {
        order->Type = type;
    } else {
        pool.storage.push_back(std::make_unique<AgentOrder>(type));
        order = pool.storage.back().get();
    }
    order->m_PoolState = AgentOrder::PoolState::InUse;
    pool.m_InAction.PushBack(order);
    return order;
}

void AgentOrderFactory::Return(AgentOrder* order) {
    if (!order) {
        ry::Log::Error("AgentOrderFactory: Return called without an order");
        return;
    }
    // Checked before any list is touched: removing an order that is not in m_InAction would
    // corrupt the links.
    if (order->m_PoolState != AgentOrder::PoolState::InUse) {
        ry::Log::Error(std::string("AgentOrderFactory: order ") + std::string(ry::EnumName(order->Type)) +
                       (order->m_PoolState == AgentOrder::PoolState::Unused
                            ? " returned twice; the second return is ignored"
                            : " was not handed out by the factory; it is not pooled"));
        return;
    }
    OrderPool& pool = Pool();
    // Must leave this list before joining the other, since both use the same links.
    pool.m_InAction.Remove(order);
    order->m_PoolState = AgentOrder::PoolState::Unused;
    pool.m_UnusedOrders.PushBack(order);
}

void AgentOrderFactory::Report() {
    ry::Log::Info("Order Factory in action " + std::to_string(InUseCount()));
}

int AgentOrderFactory::InUseCount() {
    return Pool().m_InAction.Count();
}
int AgentOrderFactory::UnusedCount() {
    return Pool().m_UnusedOrders.Count();
}
int AgentOrderFactory::PooledCount() {
    return static_cast<int>(Pool().storage.size());
}

}  // namespace game
