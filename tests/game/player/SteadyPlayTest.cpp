// A long session: the Sandbox fought by the bot for 20,000 frames at 1/60 s (about five and a half
// minutes of play), the scene reloaded each time the bot has cleared it or the hero has fallen.
// Memory stays bounded:
//  - every reload starts from exactly the same counts of live objects, routines and pooled command
//    objects in use, so a fight leaves nothing behind (a leaked action, order, property, routine or
//    object would raise them from one reload to the next);
//  - during the fights those counts, and the number of pooled objects ever made, stay under fixed
//    bounds once the first fight has warmed the pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/AgentOrderFactory.h"
#include "game/agent/WorldStatePropFactory.h"
#include "game/bot/BotPilot.h"
#include "game/effects/CombatEffectsManager.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace game;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 20000;
constexpr int kWarmUpFrames = 1200;  // the first fight, well under way
constexpr int kSandboxEnemies = 7;   // enemies of the Sandbox, each killed in a cleared fight

struct Counts {
    int objects = 0;      // ry::Object::LiveCount()
    int routines = 0;     // Runtime::RoutineCount()
    int actions = 0;      // ActionFactory::InUseCount()
    int orders = 0;       // AgentOrderFactory::InUseCount()
    int props = 0;        // WorldStatePropFactory::InUseCount()
    int effectsOut = 0;   // combat effect copies playing
    int actionsMade = 0;  // ActionFactory::PooledCount()
    int ordersMade = 0;   // AgentOrderFactory::PooledCount()
    int propsMade = 0;    // WorldStatePropFactory::PooledCount()
    int effectsMade = 0;  // combat effect copies ever made by the scene's manager

    static Counts Now(const ry::Runtime& rt) {
        Counts c;
        c.objects = ry::Object::LiveCount();
        c.routines = rt.RoutineCount();
        c.actions = ActionFactory::InUseCount();
        c.orders = AgentOrderFactory::InUseCount();
        c.props = WorldStatePropFactory::InUseCount();
        c.actionsMade = ActionFactory::PooledCount();
        c.ordersMade = AgentOrderFactory::PooledCount();
        c.propsMade = WorldStatePropFactory::PooledCount();
        if (CombatEffectsManager* fx = CombatEffectsManager::Instance())
            for (const CombatEffect* e : {&fx->Blood, &fx->BloodBig, &fx->BlockHit, &fx->BlockBreak, &fx->Critical,
                                          &fx->Knockdown, &fx->Spawn, &fx->Disappear, &fx->Whirl, &fx->Roll}) {
                c.effectsOut += e->InUseCount();
                c.effectsMade += e->MadeCount();
            }
        return c;
    }
    void KeepMax(const Counts& o) {
        objects = std::max(objects, o.objects);
        routines = std::max(routines, o.routines);
        actions = std::max(actions, o.actions);
        orders = std::max(orders, o.orders);
        props = std::max(props, o.props);
        effectsOut = std::max(effectsOut, o.effectsOut);
        actionsMade = std::max(actionsMade, o.actionsMade);
        ordersMade = std::max(ordersMade, o.ordersMade);
        propsMade = std::max(propsMade, o.propsMade);
        effectsMade = std::max(effectsMade, o.effectsMade);
    }
};

std::string Describe(const Counts& c) {
    return "objects " + std::to_string(c.objects) + ", routines " + std::to_string(c.routines) + ", actions " +
           std::to_string(c.actions) + " (made " + std::to_string(c.actionsMade) + "), orders " +
           std::to_string(c.orders) + " (made " + std::to_string(c.ordersMade) + "), props " + std::to_string(c.props) +
           " (made " + std::to_string(c.propsMade) + "), effects out " + std::to_string(c.effectsOut) + " (made " +
           std::to_string(c.effectsMade) + ")";
}

TEST(SteadyPlay, ALongBotSessionInTheSandboxStaysBounded) {
    for (const char* key : player_test::kUpgradeKeys)
        ry::Prefs::DeleteKey(key);
    ry::Random::Seed(1);
    ry::LogCapture log;  // the fight's own lines ("一刀必杀") stay out of the console
    ry::Runtime rt;
    ry::Input::System().ClearVirtual();
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
    BotPilot& pilot = BotPilot::Install(rt);

    std::vector<Counts> afterLoad;  // one frame into each start of the scene
    Counts peak;                    // after the warm-up
    int restarts = 0;
    int cleared = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (pilot.IsFinished()) {
            const std::string outcome = pilot.Report().outcome;
            ASSERT_TRUE(outcome == "cleared" || outcome == "died") << outcome << " at frame " << frame;
            cleared += outcome == "cleared" ? 1 : 0;
            ASSERT_TRUE(rt.LoadSceneNow("Sandbox", error)) << error;
            pilot.Rearm();
            ++restarts;
            rt.Step(kFrame);
            afterLoad.push_back(Counts::Now(rt));
            continue;
        }
        rt.Step(kFrame);
        ASSERT_FALSE(rt.QuitRequested()) << "at frame " << frame;
        if (frame > kWarmUpFrames)
            peak.KeepMax(Counts::Now(rt));
    }
    ry::Input::System().ClearVirtual();

    // The bot fought the scene through many times over.
    const BotSummary summary = pilot.Report();
    ASSERT_GE(restarts, 4);
    EXPECT_GE(cleared, restarts / 2);
    EXPECT_GE(summary.kills, kSandboxEnemies * cleared);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);

    // Each fresh start of the scene is the same as the first: nothing of a fight outlives it.
    for (size_t i = 1; i < afterLoad.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "start " << i + 1 << ": " << Describe(afterLoad[i]));
        EXPECT_EQ(afterLoad[i].objects, afterLoad[0].objects);
        EXPECT_EQ(afterLoad[i].routines, afterLoad[0].routines);
        EXPECT_EQ(afterLoad[i].actions, afterLoad[0].actions);
        EXPECT_EQ(afterLoad[i].orders, afterLoad[0].orders);
        EXPECT_EQ(afterLoad[i].props, afterLoad[0].props);
        EXPECT_EQ(afterLoad[i].effectsOut, 0);
    }

    // While fighting: the scene's own objects plus a few, a handful of routines, a fight's worth of
    // pooled objects (13 characters), and effect copies beyond those the pools made up front only
    // for the few more blows that land at once now that the enemies strike back.
    SCOPED_TRACE("peak after warm-up: " + Describe(peak) + "; first start: " + Describe(afterLoad[0]));
    const Counts& start = afterLoad[0];
    EXPECT_LE(peak.objects, start.objects + 50);
    EXPECT_LE(peak.routines, start.routines + 40);
    EXPECT_LE(peak.actions, 60);
    EXPECT_LE(peak.orders, 40);
    EXPECT_LE(peak.props, start.props + 60);
    EXPECT_LE(peak.actionsMade, 120);
    EXPECT_LE(peak.ordersMade, 60);
    EXPECT_LE(peak.propsMade, start.propsMade + 60);
    EXPECT_LE(peak.effectsMade, start.effectsMade + 8);
}

}  // namespace
