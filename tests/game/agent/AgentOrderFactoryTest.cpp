/*
 * Exercises the pool that hands out AgentOrder objects: Create takes an order from the front of a
 * queue, and Return puts it at the back without clearing it. The pool is reached through static
 * calls and shared by the tests in the process, so they compare counts with a baseline read first
 * instead of expecting absolute numbers. They also hand back the orders they took.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AgentTestScene.h"
#include "engine/core/Log.h"
#include "game/agent/AgentOrderFactory.h"

using game::AgentOrder;
using game::AgentOrderFactory;
using OrderType = AgentOrder::E_OrderType;

// Fills the fields with values a new order would not have, returns the order, then draws from the
// pool until the same object comes out again. Callers of Create must therefore set each field they
// rely on, because old values survive.
TEST(AgentOrderFactory, ARecycledOrderKeepsEveryFieldButItsType) {
    ry::Runtime rt;
    game::Agent* enemy = agent_test::MakeAgent(rt, "Enemy");
    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_ATTACK);
    order->Position = ry::Vector3(1.0f, 2.0f, 3.0f);
    order->Direction = ry::Vector3(0.0f, 0.0f, 1.0f);
    order->Target = ry::Ref<game::Agent>(enemy);
    order->AttackType = game::E_AttackType::O;
    order->Interaction = game::E_InteractionType::Off;
    order->MoveSpeedModifier = 0.5f;
    AgentOrderFactory::Return(order);
    EXPECT_TRUE(order->IsInPool());
    EXPECT_EQ(enemy, order->Target.Get()) << "a returned order stays readable";

    // First in, first out: the order comes back after those queued before it.
    const int queued = AgentOrderFactory::UnusedCount();
    const int pooled = AgentOrderFactory::PooledCount();
    std::vector<AgentOrder*> taken;
    // The returned order is itself counted in queued and stands last, so exactly that many Create
    // calls reach it. With three queued, the third call hands it out.
    for (int k = 0; k < queued; ++k)
        taken.push_back(AgentOrderFactory::Create(OrderType::E_GOTO));
    // An unchanged total shows that the loop was served from the queue and no new order had to be
    // made.
    EXPECT_EQ(pooled, AgentOrderFactory::PooledCount());
    ASSERT_EQ(order, taken.back());
    EXPECT_EQ(OrderType::E_GOTO, order->Type);
    EXPECT_EQ(ry::Vector3(1.0f, 2.0f, 3.0f), order->Position);
    EXPECT_EQ(ry::Vector3(0.0f, 0.0f, 1.0f), order->Direction);
    EXPECT_EQ(enemy, order->Target.Get());
    EXPECT_EQ(game::E_AttackType::O, order->AttackType);
    EXPECT_EQ(game::E_InteractionType::Off, order->Interaction);
    EXPECT_EQ(0.5f, order->MoveSpeedModifier);
    for (AgentOrder* o : taken)
        AgentOrderFactory::Return(o);
}

TEST(AgentOrderFactory, ANewOrderStartsEmptyWithTheGivenType) {
    // Built directly and not through Create, so the values are the constructor's and not leftovers
    // of an earlier use.
    const AgentOrder order(OrderType::E_USE);
    EXPECT_EQ(OrderType::E_USE, order.Type);
    EXPECT_EQ(ry::Vector3(0.0f), order.Position);
    EXPECT_TRUE(order.Target.IsEmpty());
    EXPECT_EQ(game::E_AttackType::X, order.AttackType);
    EXPECT_EQ(0.0f, order.MoveSpeedModifier);
}

TEST(AgentOrderFactory, CountsOrdersInUseAndReportsThem) {
    const int inUse = AgentOrderFactory::InUseCount();
    AgentOrder* a = AgentOrderFactory::Create(OrderType::E_GOTO);
    AgentOrder* b = AgentOrderFactory::Create(OrderType::E_DODGE);
    EXPECT_EQ(inUse + 2, AgentOrderFactory::InUseCount());
    ry::LogCapture log;
    AgentOrderFactory::Report();
    EXPECT_TRUE(log.Contains("Order Factory in action " + std::to_string(inUse + 2)));
    AgentOrderFactory::Return(a);
    AgentOrderFactory::Return(b);
    EXPECT_EQ(inUse, AgentOrderFactory::InUseCount());
}

TEST(AgentOrderFactory, RefusesOrdersItDidNotHandOut) {
    AgentOrder* order = AgentOrderFactory::Create(OrderType::E_GOTO);
    AgentOrderFactory::Return(order);
    AgentOrder local(OrderType::E_GOTO);
    // Read after the one valid Return; the three refused calls below must leave it as it is and
    // log one error each.
    const int unused = AgentOrderFactory::UnusedCount();
    ry::LogCapture log;
    AgentOrderFactory::Return(order);   // twice
    AgentOrderFactory::Return(&local);  // never pooled
    AgentOrderFactory::Return(nullptr);
    EXPECT_EQ(unused, AgentOrderFactory::UnusedCount());
    EXPECT_EQ(3, log.ErrorCount());
    EXPECT_TRUE(log.Contains("returned twice"));
}
