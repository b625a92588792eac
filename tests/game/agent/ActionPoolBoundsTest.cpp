/*
 * Runs a long simulated fight to show that the pools of actions, orders and world state properties
 * stop growing. In every frame each brain creates an order and an action and passes them on; the
 * handler keeps one action at a time, and replacing or dropping it sends it back for reuse. Pool
 * sizes are recorded after a warm-up and must be the same at the end. A second test checks that
 * destroying the runtime returns what its agents held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AgentTestScene.h"
#include "engine/core/Runtime.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionGoTo.h"
#include "game/agent/AgentOrderFactory.h"
#include "game/agent/WorldStatePropFactory.h"

using game::ActionFactory;
using game::ActionRef;
using Type = ActionFactory::E_Type;

namespace {

// Holds actions the way the animation side does: keeps the one it carries out (replacing it with
// each newer one), finishes it a few frames later, ignores failed actions and drops the types it
// does not route.
class CarryingHandler : public ry::Component, public game::IActionHandler {
public:
    // The action is taken by value, so this call owns a share of it. Returning early without
    // storing it gives that share up.
    void HandleAction(ActionRef action) override {
        if (action->IsFailed())
            return;  // ignored
        if (action->Type == Type::E_IDLE)
            return;                   // not routed: dropped
        current = std::move(action);  // replaces the previous one
        framesLeft = 3;
    }
    void OnUpdate() override {
        // The countdown runs only while an action is held and active, since && stops before the
        // decrement otherwise. From 3 it reaches 0 on the third update; the finished action then
        // stays in current until a newer one replaces it.
        if (current && current->IsActive() && --framesLeft <= 0)
            current->SetSuccess();
    }
    ActionRef current;
    int framesLeft = 0;
};

// Decides every frame, as a brain does: an order to the blackboard, an action straight to the
// handler, now and then an action through the blackboard's list, a failed one, an unrouted one.
class BusyBrain : public ry::Component {
public:
    void OnUpdate() override {
        ++frame;
        game::Agent* self = GetComponent<game::Agent>();
        // Odd frames order a walk, even frames a stop, so the two kinds alternate.
        game::AgentOrder* order = game::AgentOrderFactory::Create(
            frame % 2 ? game::AgentOrder::E_OrderType::E_GOTO : game::AgentOrder::E_OrderType::E_STOPMOVE);
        order->Position = ry::Vector3(static_cast<float>(frame % 5), 0.0f, 0.0f);
        self->BlackBoard.OrderAdd(order);

        static constexpr Type kCycle[] = {Type::E_GOTO, Type::E_ATTACK, Type::E_Rotate,     Type::E_INJURY,
                                          Type::E_IDLE, Type::E_DEATH,  Type::E_COMBAT_MOVE};
        // The frame is raised before this, so the first action is kCycle[1], an attack, and the
        // goto comes first in frame 7.
        ActionRef action = ActionFactory::Create(kCycle[frame % 7]);
        // The typed handle is a second share that ends with the if, so it does not keep the action
        // in use.
        if (auto attack = action.As<game::ActionAttack>())
            attack->Target = ry::Ref<game::Agent>(foe);
        // The cycle of 7 and this step of 5 share no factor, so within 35 frames each entry of the
        // cycle is failed once.
        if (frame % 5 == 0)
            action->SetFailed();
        // Remainder 3 is the injury, so that type alone goes through the blackboard. Both branches
        // move the handle away, and action is empty afterwards.
        if (frame % 7 == 3)
            self->BlackBoard.ActionAdd(std::move(action));
        else
            handler->HandleAction(std::move(action));

        self->WorldState.SetWSProperty(game::E_PropKey::E_IN_BLOCK, frame % 3 == 0);
        peakInUse = std::max(peakInUse, ActionFactory::InUseCount());
    }
    CarryingHandler* handler = nullptr;
    game::Agent* foe = nullptr;
    int frame = 0;
    // Shared by the three brains, so it records the peak of the whole fight; the test sets it to 0
    // before stepping.
    static inline int peakInUse = 0;
};

}  // namespace

TEST(ActionPoolBounds, ALongFightAllocatesNothingOnceThePoolsAreWarm) {
    ry::Runtime rt;
    std::vector<game::Agent*> agents;
    for (int k = 0; k < 3; ++k) {
        game::Agent* agent = agent_test::MakeAgent(rt, "Fighter", ry::Vector3(static_cast<float>(k), 0.0f, 0.0f));
        auto* handler = agent->GetGameObject().AddComponent<CarryingHandler>();
        agent->BlackBoard.ActionHandlerAdd(handler);
        auto* brain = agent->GetGameObject().AddComponent<BusyBrain>();
        brain->handler = handler;
        agents.push_back(agent);
    }
    // A second loop, because the foes form a ring: 0 fights 1, 1 fights 2 and 2 fights 0, which
    // needs all three to exist.
    for (int k = 0; k < 3; ++k)
        agents[k]->GetComponent<BusyBrain>()->foe = agents[(k + 1) % 3];
    BusyBrain::peakInUse = 0;
    const int liveElsewhere = ActionFactory::InUseCount();

    // Read after the agents are made, so whatever they hold from the start is part of the number
    // to return to.
    const int ordersInUse = game::AgentOrderFactory::InUseCount();
    const int propsInUse = game::WorldStatePropFactory::InUseCount();
    rt.StepFrames(600);  // warm-up
    const int actionsPooled = ActionFactory::PooledCount();
    const int ordersPooled = game::AgentOrderFactory::PooledCount();
    const int propsPooled = game::WorldStatePropFactory::PooledCount();

    rt.StepFrames(20000);  // 60,000 actions created and handed on
    EXPECT_EQ(actionsPooled, ActionFactory::PooledCount()) << "no new actions once warm";
    EXPECT_EQ(ordersPooled, game::AgentOrderFactory::PooledCount());
    EXPECT_EQ(propsPooled, game::WorldStatePropFactory::PooledCount());
    // Four for each of the three fighters, 12 above what was in use before, however many frames
    // have run.
    EXPECT_LE(BusyBrain::peakInUse, liveElsewhere + 3 * 4) << "live actions stay a handful per fighter";
    EXPECT_LE(ActionFactory::InUseCount(), liveElsewhere + 3 * 4);
    EXPECT_EQ(ordersInUse, game::AgentOrderFactory::InUseCount());
    EXPECT_EQ(propsInUse, game::WorldStatePropFactory::InUseCount());
    for (game::Agent* agent : agents)
        EXPECT_LE(agent->BlackBoard.ActionCount(), 2);
}

TEST(ActionPoolBounds, DestroyingTheFightersGivesEveryActionAndPropertyBack) {
    // Both counts are taken before the runtime exists, and the inner block ends its life before
    // they are compared again.
    const int actions = ActionFactory::InUseCount();
    const int props = game::WorldStatePropFactory::InUseCount();
    {
        ry::Runtime rt;
        game::Agent* agent = agent_test::MakeAgent(rt, "Fighter");
        auto* handler = agent->GetGameObject().AddComponent<CarryingHandler>();
        agent->BlackBoard.ActionHandlerAdd(handler);
        agent->BlackBoard.ActionAdd(ActionFactory::Create(Type::E_GOTO));
        agent->BlackBoard.ActionAdd(ActionFactory::Create(Type::E_ROLL));
        // Counts actions, not handles: two were added, no matter how many places hold them.
        EXPECT_EQ(actions + 2, ActionFactory::InUseCount());
    }
    EXPECT_EQ(actions, ActionFactory::InUseCount());
    EXPECT_EQ(props, game::WorldStatePropFactory::InUseCount());
}
