// Registry<T>: the switched-on components of a kind, in the order they came, kept right through
// switching objects and components off and on, destruction and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/agent/Agent.h"
#include "game/agent/Registry.h"
#include "tests/game/agent/AgentTestScene.h"

using game::Agent;
using game::Registry;

namespace {

std::vector<std::string> Names(const ry::Runtime& rt) {
    std::vector<std::string> names;
    for (const Agent* a : Registry<Agent>::Items(rt))
        names.push_back(a->GetGameObject().Name());
    return names;
}

using Names_ = std::vector<std::string>;

TEST(AgentRegistry, ListsTheSwitchedOnAgentsInTheOrderTheyCame) {
    ry::Runtime rt;
    EXPECT_TRUE(Registry<Agent>::Items(rt).empty());  // no agent yet: an empty list, not a crash
    Agent* a = agent_test::MakeAgent(rt, "A");
    Agent* b = agent_test::MakeAgent(rt, "B");
    agent_test::MakeAgent(rt, "C");
    EXPECT_EQ(Names(rt), (Names_{"A", "B", "C"}));

    b->GetGameObject().SetActive(false);
    EXPECT_EQ(Names(rt), (Names_{"A", "C"}));
    b->GetGameObject().SetActive(true);  // back at the end
    EXPECT_EQ(Names(rt), (Names_{"A", "C", "B"}));

    a->SetEnabled(false);
    EXPECT_EQ(Names(rt), (Names_{"C", "B"}));
    a->SetEnabled(true);
    EXPECT_EQ(Names(rt), (Names_{"C", "B", "A"}));

    // An agent under a parent that is switched off is off too.
    ry::GameObject* group = rt.CreateGameObject("Group");
    Agent* d = agent_test::MakeAgent(rt, "D");
    d->GetTransform().SetParent(&group->GetTransform());
    EXPECT_EQ(Names(rt), (Names_{"C", "B", "A", "D"}));
    group->SetActive(false);
    EXPECT_EQ(Names(rt), (Names_{"C", "B", "A"}));
}

TEST(AgentRegistry, ADestroyedAgentLeavesAtTheEndOfTheFrame) {
    ry::Runtime rt;
    agent_test::MakeAgent(rt, "A");
    Agent* b = agent_test::MakeAgent(rt, "B");
    ry::GameObject* c = rt.CreateGameObject("C");
    c->AddComponent<Agent>();
    rt.Step(1.0f / 60.0f);
    ry::Destroy(&b->GetGameObject());
    // Queued for the end of the frame: still listed, and marked so that readers can skip it.
    ASSERT_EQ(Names(rt), (Names_{"A", "B", "C"}));
    EXPECT_TRUE(Registry<Agent>::Items(rt)[1]->GetGameObject().IsDestroyed());
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(Names(rt), (Names_{"A", "C"}));
    // A component destroyed on its own, the object staying.
    ry::Destroy(c->GetComponent<Agent>());
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(Names(rt), (Names_{"A"}));
}

TEST(AgentRegistry, EmptiesWithItsSceneAndKeepsWhatSurvivesTheLoad) {
    ry::Runtime rt;
    agent_test::MakeAgent(rt, "Old");
    Agent* kept = agent_test::MakeAgent(rt, "Kept");
    ry::DontDestroyOnLoad(&kept->GetGameObject());
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    EXPECT_EQ(Names(rt), (Names_{"Kept"}));
    agent_test::MakeAgent(rt, "New");
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    EXPECT_EQ(Names(rt), (Names_{"Kept"}));
}

TEST(AgentRegistry, TheAgentsOfALoadedSceneAreListed) {
    ry::Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    // The hero and the training ground's seven enemies.
    EXPECT_EQ(Registry<Agent>::Items(rt).size(), 8u);
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    EXPECT_EQ(Registry<Agent>::Items(rt).size(), 8u);  // the first load's agents are gone with it
}

}  // namespace
