// Spawn zones: the hero's entry starts combat once, the single release and the rounds with their
// delays, thinning out and important enemy, the spawn-point choice by distance, the finish that
// opens the way and wins the level (unlock rule, quest counters, "Menu", the fade to "MainMenu"),
// the developer shortcut and Restart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/agent/Agent.h"
#include "game/level/GlobalValue.h"
#include "game/level/PadLock.h"
#include "game/level/SpawnPointEnemy.h"
#include "game/level/SpawnZone.h"
#include "game/player/Player.h"
#include "game/player/PlayerTestScene.h"
#include "game/ui/Transition.h"

namespace {

using game::SpawnZone;
using State = game::SpawnZone::E_State;
using player_test::kFrame;

// The win tests read these keys back, and a leftover "1" would change which level counts as
// newest. They are therefore cleared both when a scene is built and when it is torn down.
constexpr const char* kProgressKeys[] = {"1", "CheckQuest2", "CheckQuest6", "Menu"};

// A hero at the origin, a zone with spawn points, its two barriers and an "Enemy" root.
class ZoneScene {
public:
    // Builds the hero, the zone and the barriers, wires the references, and then runs one frame,
    // so a test begins with components that have already been through a frame. Spawn points and
    // rounds are added by the test afterwards and must be in place before Enter.
    ZoneScene() {
        for (const char* key : kProgressKeys)
            ry::Prefs::DeleteKey(key);
        // A fixed seed makes the random choice among far points repeat from run to run.
        ry::Random::Seed(3);
        root = scene.rt.CreateGameObject("Enemy");
        scene.MakeBareHero();
        hero = scene.agent;
        zone = scene.rt.CreateGameObject("Zone")->AddComponent<SpawnZone>();
        zone->RootEnemy = ry::Ref<ry::GameObject>(root);
        lockIn = MakeLock("LockIn");
        lockOut = MakeLock("LockOut");
        zone->LockIn = ry::Ref<game::PadLock>(lockIn);
        zone->LockOut = ry::Ref<game::PadLock>(lockOut);
        scene.Frame();
    }
    // The level being played is static and outlives the scene, so the values changed by the win
    // tests are put back to 1 here.
    ~ZoneScene() {
        for (const char* key : kProgressKeys)
            ry::Prefs::DeleteKey(key);
        game::GlobalValue::worldPlaying = 1;
        game::GlobalValue::levelPlaying = 1;
    }

    // The wall is a child object of its own, so the collision the lock refers to is separate from
    // the object that carries the lock.
    game::PadLock* MakeLock(const std::string& name) {
        ry::GameObject* o = scene.rt.CreateGameObject(name);
        ry::GameObject* wall = scene.rt.CreateGameObject(name + "Wall", &o->GetTransform());
        wall->AddComponent<ry::BoxCollider>();
        auto* lock = o->AddComponent<game::PadLock>();
        lock->Collision = ry::Ref<ry::GameObject>(wall);
        return lock;
    }
    // Registers the point with the zone as well as creating it. The name uses the list size before
    // the push, so the first point is "P0".
    game::SpawnPointEnemy* AddPoint(const ry::Vector3& at, game::E_EnemyType type = game::E_EnemyType::Peasant) {
        ry::GameObject* o = scene.rt.CreateGameObject("P" + std::to_string(zone->SpawnPoints.size()));
        o->GetTransform().SetPosition(at);
        auto* p = o->AddComponent<game::SpawnPointEnemy>();
        p->EnemyType = type;
        zone->SpawnPoints.push_back(ry::Ref<game::SpawnPointEnemy>(p));
        return p;
    }
    // The returned reference points into the zone's vector, and the next AddRound may move its
    // elements. Use it at once, as the delayed spawn test does, and do not keep it.
    SpawnZone::RoundInfo& AddRound(float delay, int minAlive, int enemies, bool lastIsImportant = false) {
        SpawnZone::RoundInfo round;
        round.SpawnDelay = delay;
        round.MinEnemiesFomLastRound = minAlive;
        for (int i = 0; i < enemies; ++i) {
            SpawnZone::RoundInfo::SpawnInfo spawn;
            spawn.EnemyType = game::E_EnemyType::SwordsMan;
            // With two enemies the flag lands on index 1, the last one released, which is the
            // enemy the important-enemy test kills.
            spawn.WhenKilledStopSpawn = lastIsImportant && i == enemies - 1;
            round.Spawns.push_back(spawn);
        }
        zone->SpawnRounds.push_back(round);
        return zone->SpawnRounds.back();
    }
    // Calls the trigger handler directly with the hero's controller, so the tests need neither a
    // trigger box nor a physics step.
    void Enter() { zone->OnTriggerEnter(*hero->Controller.Get()); }
    // Only drops the health to zero. The entry stays in the alive list until the zone runs again,
    // so a test has to run a frame before it checks the count or the state, and the index must
    // refer to a live entry.
    void Kill(int index) { zone->EnemiesAlive[static_cast<size_t>(index)]->BlackBoard.Health = 0.0f; }
    void KillAll() {
        for (size_t i = 0; i < zone->EnemiesAlive.size(); ++i)
            Kill(static_cast<int>(i));
    }
    // Enemies released so far (the brains take the dead away, so they are counted as they appear).
    int Spawned() {
        // Looking first counts an enemy that was released since the last recorded frame.
        Look();
        return static_cast<int>(seen.size());
    }
    // Adds agents not met before to the record, recognising them by address. Type, parent and
    // position are copied at first sight because the agent may be destroyed before the test checks
    // them.
    void Look() {
        for (const ry::Ref<game::Agent>& e : zone->EnemiesAlive) {
            // A destroyed enemy can leave an empty reference in the list, so it is skipped before
            // anything is read from it.
            game::Agent* a = e.Get();
            if (!a)
                continue;
            bool known = false;
            for (game::Agent* k : seen)
                known = known || k == a;
            if (!known) {
                seen.push_back(a);
                seenTypes.push_back(a->EnemyType);
                seenUnderRoot.push_back(a->GetTransform().Parent() == &root->GetTransform());
                seenAt.push_back(a->Position());
            }
        }
    }
    // Recording after every frame keeps short-lived enemies in the count. Frames run directly on
    // the inner scene bypass this record.
    void Frame() {
        scene.Frame();
        Look();
    }
    // Frames until `done` holds (or the time limit passes); the level time at the end.
    template <class Pred>
    float RunUntil(Pred done, float limit = 30.0f) {
        const float end = ry::Time::TimeSinceLevelLoad() + limit;
        // The condition is tested before the first frame, so one that already holds costs no time.
        // Passing the limit also returns normally, which is why callers check the state or count
        // afterwards.
        while (!done() && ry::Time::TimeSinceLevelLoad() < end)
            Frame();
        return ry::Time::TimeSinceLevelLoad();
    }
    // Time advances in whole frames, so the run ends on the first frame at or past the requested
    // time and can overshoot by a fraction of a frame.
    void RunFor(float seconds) {
        const float end = ry::Time::TimeSinceLevelLoad() + seconds;
        while (ry::Time::TimeSinceLevelLoad() < end)
            Frame();
    }

    // Declared ahead of the scene, so it is built first and destroyed last and captures messages
    // through the scene's whole life.
    ry::LogCapture log;
    player_test::HeroScene scene;
    // These pointers do not own anything: the objects are created in the scene's runtime.
    ry::GameObject* root = nullptr;
    game::Agent* hero = nullptr;
    SpawnZone* zone = nullptr;
    game::PadLock* lockIn = nullptr;
    game::PadLock* lockOut = nullptr;
    std::vector<game::Agent*> seen;  // compared only, never dereferenced
    // The three lists below run parallel to the list of seen agents: index 0 in each describes the
    // first enemy released.
    std::vector<game::E_EnemyType> seenTypes;
    std::vector<bool> seenUnderRoot;
    std::vector<ry::Vector3> seenAt;
};

// ---- start of combat ----

TEST(SpawnZoneStart, TheHerosEntryLocksBothBarriersAndStartsTheReleaseOnce) {
    ZoneScene s;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    // A combo count other than zero is needed to show that entering the zone resets it.
    s.scene.player->comboHitNum = 4;
    s.Enter();
    EXPECT_EQ(s.zone->State, State::E_SPAWNING_ENEMIES);  // the release ran its first step at once
    EXPECT_EQ(s.scene.player->currentSpawnZone.Get(), s.zone);
    EXPECT_EQ(s.scene.player->comboHitNum, 0);
    EXPECT_EQ(s.lockIn->State, game::PadLock::E_State::E_ON);
    EXPECT_EQ(s.lockOut->State, game::PadLock::E_State::E_ON);
    // The count is compared with itself after a second entry, so the test does not depend on how
    // many routines a start uses.
    const int routines = s.zone->RunningRoutineCount();

    // Touching the trigger again after combat has begun does nothing.
    s.Enter();
    EXPECT_EQ(s.zone->RunningRoutineCount(), routines);
    s.RunFor(1.0f);
    EXPECT_EQ(s.Spawned(), 1);
    s.Enter();
    s.RunFor(1.0f);
    EXPECT_EQ(s.Spawned(), 1);
}

TEST(SpawnZoneStart, OnlyTheHerosOwnControllerOpensTheZone) {
    ZoneScene s;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    ry::GameObject* other = s.scene.rt.CreateGameObject("Stranger");
    other->SetTag("Player");  // the tag is not enough: it must be the hero's character controller
    auto* box = other->AddComponent<ry::BoxCollider>();
    s.zone->OnTriggerEnter(*box);
    EXPECT_EQ(s.zone->State, State::E_WAITING_FOR_START);

    // through the physics: the hero walks into the zone's box
    auto* trigger = s.zone->GetGameObject().AddComponent<ry::BoxCollider>();
    // Four units wide and centred on z = 6, the box covers z from 4 to 8: the hero at the origin
    // is outside, and at 5.5 he is inside.
    trigger->SetSize(ry::Vector3(4.0f, 4.0f, 4.0f));
    trigger->SetIsTrigger(true);
    s.zone->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 6.0f));
    s.scene.Frames(2);
    EXPECT_EQ(s.zone->State, State::E_WAITING_FOR_START);
    s.hero->GetTransform().SetPosition(ry::Vector3(0.0f, 0.0f, 5.5f));
    s.scene.Frames(3);
    EXPECT_EQ(s.zone->State, State::E_SPAWNING_ENEMIES);
}

// ---- single release ----

TEST(SpawnZoneSingle, OneEnemyPerPointUnderTheEnemyRootAndTheFinishNoEarlierThan4sAfterTheLastSpawn) {
    ZoneScene s;
    s.AddPoint({6.0f, 0.0f, 0.0f}, game::E_EnemyType::Peasant);
    s.AddPoint({-6.0f, 0.0f, 0.0f}, game::E_EnemyType::Bowman);
    s.Enter();
    // Each enemy is killed as soon as it is seen: the zone must still wait out the release.
    float lastSpawn = 0.0f;
    // The condition doubles as the killer: it records the enemy, notes the time and then kills it,
    // in that order. The noted time ends up belonging to the second enemy, since it is overwritten
    // whenever someone is alive.
    const float finished = s.RunUntil([&] {
        if (s.zone->GetEnemyCount() > 0) {
            s.Look();
            lastSpawn = ry::Time::TimeSinceLevelLoad();
            s.KillAll();
        }
        return s.zone->State == State::E_FINISHED;
    });
    ASSERT_EQ(s.zone->State, State::E_FINISHED);
    ASSERT_EQ(s.Spawned(), 2);
    // the last spawn routine started 0.1 s before its enemy appeared
    EXPECT_GE(finished, lastSpawn - 0.1f + 4.0f - 1e-3f);
    // If the last enemy is seen at 5.0 s, the finish has to fall between 8.9 s and 9.5 s, with a
    // millisecond of tolerance at the lower end.
    EXPECT_LE(finished, lastSpawn + 4.0f + 0.5f);
    EXPECT_EQ(s.seenTypes[0], game::E_EnemyType::Peasant);
    EXPECT_EQ(s.seenTypes[1], game::E_EnemyType::Bowman);
    EXPECT_TRUE(s.seenUnderRoot[0]);
    EXPECT_TRUE(s.seenUnderRoot[1]);
    EXPECT_NEAR(ry::Math::Distance(s.seenAt[0], ry::Vector3(6.0f, 0.0f, 0.0f)), 0.0f, 0.1f);
}

TEST(SpawnZoneSingle, TheZoneWaitsForEveryEnemyAndThenOpensTheWayOnAndHeals) {
    ZoneScene s;
    s.AddPoint({6.0f, 0.0f, 0.0f});
    s.hero->BlackBoard.Health = 10.0f;
    s.Enter();
    // Six seconds outlast the 4 s wait of the single release, so from here the living enemy is
    // what holds the zone open.
    s.RunFor(6.0f);
    EXPECT_EQ(s.zone->State, State::E_IN_PROGRESS);
    EXPECT_EQ(s.zone->GetEnemyCount(), 1);
    EXPECT_TRUE(s.zone->IsActive());
    s.Kill(0);
    s.Frame();
    EXPECT_EQ(s.zone->State, State::E_FINISHED);
    EXPECT_EQ(s.lockIn->State, game::PadLock::E_State::E_ON);  // the way back stays closed
    EXPECT_EQ(s.lockOut->State, game::PadLock::E_State::E_OFF);
    s.RunFor(3.0f);
    EXPECT_GT(s.hero->BlackBoard.Health, 10.0f);  // healing after its 1.5 s wait
    EXPECT_FALSE(game::Transition::IsFading());   // not the last zone: the level goes on
}

// ---- rounds ----

TEST(SpawnZoneRounds, ARoundWithDelayZeroStartsAtOnceWhateverIsAlive) {
    ZoneScene s;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    // Both rounds ask for a minimum of 0 alive, yet the second starts with two alive: a delay of
    // zero bypasses that condition.
    s.AddRound(0.0f, 0, 2);
    s.AddRound(0.0f, 0, 1);
    s.Enter();
    // 2 spawns (a frame each plus 0.1 s after) and then straight on: three alive within half a second
    s.RunFor(0.5f);
    EXPECT_EQ(s.zone->GetEnemyCount(), 3);
    s.Frame();
    EXPECT_EQ(s.zone->State, State::E_IN_PROGRESS);
}

struct ThinningCase {
    const char* name;
    int killAfterFirst;       // enemies of the first round killed once it is out
    float expectedStartFrom;  // the second round's first enemy appears within [from, to] seconds
    float expectedStartTo;    // after the first round is out
};

class SpawnZoneThinning : public ::testing::TestWithParam<ThinningCase> {};

TEST_P(SpawnZoneThinning, ARoundWithDelay3WaitsUntilAtMostOneIsAliveOrSixHalfSeconds) {
    const ThinningCase& c = GetParam();
    ZoneScene s;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    s.AddRound(0.0f, 0, 2);
    s.AddRound(3.0f, 1, 1);
    s.Enter();
    // This is the moment the first round is complete, and both bounds of the case are measured
    // from it.
    const float out = s.RunUntil([&] { return s.zone->GetEnemyCount() == 2; });
    // No frame runs between these kills, so the list does not shift and the indexes stay valid.
    for (int i = 0; i < c.killAfterFirst; ++i)
        s.Kill(i);
    // The total of released enemies is used because the alive count would miss the one killed: two
    // from round one plus one from round two makes 3.
    const float started = s.RunUntil([&] { return s.Spawned() == 3; }, 10.0f);
    ASSERT_EQ(s.Spawned(), 3);
    EXPECT_GE(started - out, c.expectedStartFrom);
    EXPECT_LE(started - out, c.expectedStartTo);
}

// A delay of 3 s is spent as six looks 0.5 s apart. With one of two dead the first look already
// meets the limit of one alive, so the start comes within 0.75 s; with both alive all six pass and
// it comes at about 3 s.
INSTANTIATE_TEST_SUITE_P(SpawnZoneRounds, SpawnZoneThinning,
                         ::testing::Values(
                             // one of two dies: the next 0.5 s look finds one alive and the round starts
                             ThinningCase{"OneOfTwoDies", 1, 0.0f, 0.75f},
                             // nobody dies: the round starts after six 0.5 s waits
                             ThinningCase{"NobodyDies", 0, 3.0f - 0.1f, 3.0f + 0.3f}),
                         [](const ::testing::TestParamInfo<ThinningCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SpawnZoneRounds, TheImportantEnemyDyingWhileALaterRoundWaitsEndsTheRelease) {
    // Killed, or its body already taken away (destroyed) before the zone looks again.
    for (const bool bodyGone : {false, true}) {
        SCOPED_TRACE(bodyGone ? "body gone" : "killed");
        ZoneScene s;
        s.AddPoint({7.0f, 0.0f, 0.0f});
        s.AddRound(0.0f, 0, 2, true);  // the second of round one is the important enemy
        s.AddRound(5.0f, 0, 3);
        s.Enter();
        s.RunUntil([&] { return s.zone->GetEnemyCount() == 2; });
        // The 0.2 s run past the 0.1 s pause that follows a spawn, so the release has moved on to
        // waiting for round two.
        s.RunFor(0.2f);  // round two is waiting now
        EXPECT_EQ(s.zone->State, State::E_SPAWNING_ENEMIES);
        // The two branches leave different traces: destroying the object empties the reference in
        // the list, while killing leaves an agent with zero health. The release must end in both
        // cases.
        if (bodyGone)
            ry::Destroy(&s.zone->EnemiesAlive[1]->GetGameObject());
        else
            s.Kill(1);
        // Slightly more than the 0.5 s between looks, so at least one look falls after the death.
        s.RunFor(0.6f);
        EXPECT_EQ(s.zone->State, State::E_IN_PROGRESS);
        EXPECT_EQ(s.zone->RunningRoutineCount(), 0);
        EXPECT_EQ(s.zone->GetEnemyCount(), 1);
        // Longer than round two's 5 s delay, so a release that had merely been paused would show
        // up in the count.
        s.RunFor(6.0f);
        EXPECT_EQ(s.Spawned(), 2);  // round two never came
        EXPECT_EQ(s.zone->State, State::E_IN_PROGRESS);
        s.Kill(0);
        s.Frame();
        EXPECT_EQ(s.zone->State, State::E_FINISHED);
    }
}

TEST(SpawnZoneRounds, AZoneStillReleasingCannotFinishEvenWithNobodyAlive) {
    ZoneScene s;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    s.AddRound(0.0f, 0, 1);
    // The delay is set through the returned reference at once, before another round can be added.
    // It opens a 2 s gap in which nobody is alive but the release is still running.
    s.AddRound(0.0f, 0, 1).Spawns[0].SpawnDelay = 2.0f;
    s.Enter();
    s.RunUntil([&] { return s.zone->GetEnemyCount() == 1; });
    s.Kill(0);
    s.RunFor(1.0f);
    EXPECT_EQ(s.zone->State, State::E_SPAWNING_ENEMIES);
    EXPECT_EQ(s.zone->GetEnemyCount(), 0);
    s.RunUntil([&] { return s.zone->GetEnemyCount() == 1; });
    s.Kill(0);
    // Leaves room for the 0.1 s pause after the last spawn, after which the release ends and the
    // empty zone can finish.
    s.RunFor(0.3f);
    EXPECT_EQ(s.zone->State, State::E_FINISHED);
}

TEST(SpawnZoneRounds, RotateToPlayerTurnsThePointToFaceTheHero) {
    ZoneScene s;
    game::SpawnPointEnemy* p = s.AddPoint({7.0f, 0.0f, 0.0f});
    s.AddRound(0.0f, 0, 1);
    s.Enter();
    s.RunUntil([&] { return s.zone->GetEnemyCount() == 1; });
    // The hero stands at the origin and the point at x = 7, so facing him means looking along -x.
    // The test sets no rotation option, which makes this the result of a spawn with its default
    // fields.
    EXPECT_NEAR(ry::Math::Distance(p->GetTransform().Forward(), ry::Vector3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(ry::Math::Distance(s.zone->GetEnemy(0)->Forward(), ry::Vector3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST(SpawnZoneRounds, ASpawnWithNoPointAnywhereIsReportedAndSkipped) {
    ZoneScene s;
    s.AddRound(0.0f, 0, 2);
    s.Enter();
    // One second is enough here because the 4 s wait belongs to the single release and this zone
    // has a round.
    s.RunFor(1.0f);
    EXPECT_EQ(s.Spawned(), 0);
    EXPECT_EQ(s.zone->State, State::E_FINISHED);  // the release ended with nobody to fight
    // Two spawns fail, but a single report is expected.
    EXPECT_EQ(s.log.Count("has no spawn point"), 1);
}

// ---- spawn point choice ----

TEST(SpawnZonePoints, ThePointAbout7UnitsAwayIsChosenAndFarPointsAreRandom) {
    ZoneScene s;
    s.AddPoint({3.0f, 0.0f, 0.0f});
    game::SpawnPointEnemy* seven = s.AddPoint({0.0f, 0.0f, 7.0f});
    s.AddPoint({-12.0f, 0.0f, 0.0f});
    // From the hero at the origin the points are 3, 7 and 12 units away; neither the nearest nor
    // the farthest wins.
    EXPECT_EQ(s.zone->GetAvailableSpawnPoint(s.zone->SpawnPoints), seven);

    std::vector<ry::Ref<game::SpawnPointEnemy>> far;
    for (float d : {11.0f, 12.0f, 20.0f}) {
        // Clearing empties only the zone's own list. The local list keeps all three points, and
        // the choice works on the list passed to it.
        s.zone->SpawnPoints.clear();
        far.push_back(ry::Ref<game::SpawnPointEnemy>(s.AddPoint({d, 0.0f, 0.0f})));
    }
    std::set<const game::SpawnPointEnemy*> chosen;
    for (int i = 0; i < 40; ++i)
        chosen.insert(s.zone->GetAvailableSpawnPoint(far));
    // With all three points beyond 10 units, forty draws must give at least two different ones,
    // which a fixed choice could not do.
    EXPECT_GE(chosen.size(), 2u);
    EXPECT_EQ(chosen.count(nullptr), 0u);
    // An empty list gives null, so a caller has to check the result before using it.
    EXPECT_EQ(s.zone->GetAvailableSpawnPoint({}), nullptr);
}

TEST(SpawnZonePoints, EachEnemyTypeLoadsItsTemplate) {
    struct Row {
        game::E_EnemyType type;
        const char* path;
    };
    // The last four rows share one template: the easy peasant is also the fallback for the values
    // that stand for no enemy of their own.
    const Row rows[] = {
        {game::E_EnemyType::SwordsMan, "Prefabs/Enemy/EnemySwordsman"},
        {game::E_EnemyType::Peasant, "Prefabs/Enemy/EnemyPeasant"},
        {game::E_EnemyType::TwoSwordsMan, "Prefabs/Enemy/EnemyDoubleSwordsman"},
        {game::E_EnemyType::Bowman, "Prefabs/Enemy/EnemyBowman"},
        {game::E_EnemyType::MiniBoss01, "Prefabs/Enemy/EnemyMiniBoss"},
        {game::E_EnemyType::SwordsManLow, "Prefabs/Enemy/EnemySwordsmanEasy"},
        {game::E_EnemyType::BossOrochi, "Prefabs/Enemy/EnemyBossOrochi"},
        {game::E_EnemyType::PeasantLow, "Prefabs/Enemy/EnemyPeasantEasy"},
        {game::E_EnemyType::notUsed04, "Prefabs/Enemy/EnemyPeasantEasy"},
        {game::E_EnemyType::None, "Prefabs/Enemy/EnemyPeasantEasy"},
        {game::E_EnemyType::Max, "Prefabs/Enemy/EnemyPeasantEasy"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(SpawnZone::TemplatePath(r.type), r.path);
        EXPECT_TRUE(ry::Resources::Exists(r.path)) << r.path;
    }
}

// ---- winning the level ----

struct WinCase {
    const char* name;
    int stored;        // "1" before the win (0: no key)
    int levelPlaying;  // GlobalValue.levelPlaying
    int storedAfter;
    int quest2;  // -1: not set
    int quest6;
    bool unlockLogged;
};

class SpawnZoneWin : public ::testing::TestWithParam<WinCase> {};

TEST_P(SpawnZoneWin, TheLastZoneAppliesTheUnlockRuleSetsMenuAndFadesToTheMenu) {
    const WinCase& c = GetParam();
    ZoneScene s;
    // For 0 the key is left absent, so the rule has to work from its default rather than from a
    // stored number.
    if (c.stored > 0)
        ry::Prefs::SetInt("1", c.stored);
    game::GlobalValue::worldPlaying = 1;
    game::GlobalValue::levelPlaying = c.levelPlaying;
    // Marks the zone as the last of the level; without it the finish opens the way but starts no
    // fade.
    s.zone->nextLevel = true;
    s.zone->duration = 0.5f;
    s.AddPoint({7.0f, 0.0f, 0.0f});
    s.Enter();
    s.RunUntil([&] { return s.zone->State == State::E_IN_PROGRESS; });
    s.KillAll();
    s.Frame();
    ASSERT_EQ(s.zone->State, State::E_FINISHED);
    // The progress, the quest counters and "Menu" are checked in the frame of the finish, so they
    // must be written then and not when the fade starts.
    EXPECT_EQ(ry::Prefs::GetInt("1", 1), c.storedAfter);
    EXPECT_EQ(ry::Prefs::GetInt("CheckQuest2", -1), c.quest2);
    EXPECT_EQ(ry::Prefs::GetInt("CheckQuest6", -1), c.quest6);
    EXPECT_EQ(ry::Prefs::GetInt("Menu", 0), 1);
    EXPECT_EQ(s.log.Contains("Unlock new level"), c.unlockLogged);

    // one second later the fade to the menu begins
    EXPECT_FALSE(game::Transition::IsFading());
    // The two runs bracket the one-second wait: no fade at about 0.95 s, a fade by about 1.05 s.
    s.RunFor(0.95f);
    EXPECT_FALSE(game::Transition::IsFading());
    s.RunFor(0.1f);
    EXPECT_TRUE(game::Transition::IsFading());
    EXPECT_EQ(game::Transition::FadingTo(), "MainMenu");
}

// Winning level 3 with 3 stored unlocks 4 and sets the counters to 3 and 9, the level and three
// times the level. Replaying level 2 with 3 stored changes nothing and leaves both counters unset.
// With no key, winning level 1 stores 2.
INSTANTIATE_TEST_SUITE_P(SpawnZone, SpawnZoneWin,
                         ::testing::Values(WinCase{"FirstWinOfLevel1", 0, 1, 2, 1, 3, true},
                                           WinCase{"NewestLevel3", 3, 3, 4, 3, 9, true},
                                           WinCase{"ReplayOfLevel2", 3, 2, 3, -1, -1, false}),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

// ---- developer shortcut and restart ----

TEST(SpawnZoneDeveloper, Key1DestroysTheZonesEnemiesAndOpensTheWayOn) {
    ZoneScene s;
    s.AddPoint({6.0f, 0.0f, 0.0f});
    s.AddPoint({-6.0f, 0.0f, 0.0f});
    s.Enter();
    s.RunFor(6.0f);
    ASSERT_EQ(s.zone->GetEnemyCount(), 2);
    // This reference turns empty when the agent is destroyed, which tells destruction apart from
    // mere removal from the zone's list.
    ry::Ref<game::Agent> first(s.zone->GetEnemy(0));
    ry::Input::System().SetVirtualKey('1', true);
    s.Frame();
    // The key is held for exactly one frame, so the shortcut does not act again in the next one.
    ry::Input::System().SetVirtualKey('1', false);
    EXPECT_FALSE(first);
    EXPECT_EQ(s.zone->GetEnemyCount(), 0);
    EXPECT_EQ(s.lockOut->State, game::PadLock::E_State::E_OFF);
    // The shortcut empties the list in one frame and the finish is expected only after another.
    s.Frame();
    EXPECT_EQ(s.zone->State, State::E_FINISHED);
}

TEST(SpawnZoneDeveloper, RestartStopsTheReleaseAndWaitsForTheHeroAgain) {
    ZoneScene s;
    s.AddPoint({6.0f, 0.0f, 0.0f});
    s.AddPoint({-6.0f, 0.0f, 0.0f});
    s.Enter();
    // Stops with one of two enemies out, so the release still has a spawn left for Restart to
    // cancel.
    s.RunUntil([&] { return s.zone->GetEnemyCount() == 1; });
    s.zone->Restart();
    EXPECT_EQ(s.zone->State, State::E_WAITING_FOR_START);
    EXPECT_EQ(s.zone->RunningRoutineCount(), 0);
    EXPECT_EQ(s.lockIn->State, game::PadLock::E_State::E_OFF);
    EXPECT_FALSE(s.lockIn->GetGameObject().ActiveSelf());
    EXPECT_EQ(s.zone->GetEnemyCount(), 1);  // the alive list is kept
    // Two seconds are ample for the second point's enemy to appear if the release were still
    // running.
    s.RunFor(2.0f);
    EXPECT_EQ(s.Spawned(), 1);
    // Back in the waiting state, the zone accepts the hero's entry again, which it ignores once
    // combat has begun.
    s.Enter();
    EXPECT_EQ(s.zone->State, State::E_SPAWNING_ENEMIES);
    // Called in the middle of a fresh release, after the entry has locked the barriers, so finding
    // both off shows that they were opened again.
    s.zone->Enable();
    s.RunFor(0.5f);
    EXPECT_EQ(s.lockIn->State, game::PadLock::E_State::E_OFF);
    EXPECT_EQ(s.lockOut->State, game::PadLock::E_State::E_OFF);
}

}  // namespace
