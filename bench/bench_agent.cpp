// Agent model costs per call: an action's whole trip (created, filled, handed to a holder that
// replaces its previous one, returned), an order taken in by a blackboard, one blackboard update
// with a live target, and a world-state write. Pools are warm before timing starts, so these are
// the steady-play costs (no allocation).
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "game/agent/ActionAttack.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/Agent.h"
#include "game/agent/AgentOrderFactory.h"

namespace {

game::Agent* MakeAgent(ry::Runtime& rt, const char* name, const ry::Vector3& position) {
    ry::GameObject* object = rt.CreateGameObject(name);
    object->GetTransform().SetPosition(position);
    return object->AddComponent<game::Agent>();
}

void BM_ActionTrip(benchmark::State& state) {
    ry::Runtime rt;
    game::Agent* hero = MakeAgent(rt, "Hero", ry::Vector3(0.0f));
    game::Agent* enemy = MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, 2.0f));
    game::ActionRef holder = game::ActionFactory::Create(game::ActionFactory::E_Type::E_IDLE);
    for (auto _ : state) {
        auto attack = game::ActionFactory::Create<game::ActionAttack>();
        attack->Target = ry::Ref<game::Agent>(enemy);
        attack->AttackDir = hero->Forward();
        holder = std::move(attack);  // the previous action goes back to its pool here
        benchmark::DoNotOptimize(holder.Get());
    }
}
BENCHMARK(BM_ActionTrip);

void BM_OrderAdd(benchmark::State& state) {
    ry::Runtime rt;
    game::Agent* hero = MakeAgent(rt, "Hero", ry::Vector3(0.0f));
    game::Agent* enemy = MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, 2.0f));
    for (auto _ : state) {
        hero->WorldState.SetWSProperty(game::E_PropKey::E_ORDER, game::AgentOrder::E_OrderType::E_NONE);
        game::AgentOrder* order = game::AgentOrderFactory::Create(game::AgentOrder::E_OrderType::E_ATTACK);
        order->Target = ry::Ref<game::Agent>(enemy);
        hero->BlackBoard.OrderAdd(order);
    }
}
BENCHMARK(BM_OrderAdd);

void BM_BlackBoardUpdate(benchmark::State& state) {
    ry::Runtime rt;
    game::Agent* hero = MakeAgent(rt, "Hero", ry::Vector3(0.0f));
    game::Agent* enemy = MakeAgent(rt, "Enemy", ry::Vector3(0.0f, 0.0f, 2.0f));
    hero->BlackBoard.DesiredTarget = ry::Ref<game::Agent>(enemy);
    for (auto _ : state)
        hero->BlackBoard.Update();
}
BENCHMARK(BM_BlackBoardUpdate);

void BM_WorldStateSet(benchmark::State& state) {
    game::WorldState ws;
    bool value = false;
    for (auto _ : state) {
        ws.SetWSProperty(game::E_PropKey::E_IN_WEAPONS_RANGE, value);
        value = !value;
    }
}
BENCHMARK(BM_WorldStateSet);

}  // namespace

BENCHMARK_MAIN();
