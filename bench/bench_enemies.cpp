// Frame cost of a fight against many enemies, headless, with the bot at the hero's controls.
//
// The fixture is the Sandbox as the program loads it (hero, HUD, camera rig, coin and arrow
// managers, hazards, the training ground's zone), its own seven enemies taken away and its walls
// and ground widened, and N enemies of the real templates in the Sandbox's mix (two swordsmen, two
// peasants, a two-sword fighter and two bowmen in every seven) stood on a grid 2.2 apart around
// the hero, registered with the zone as its living enemies. Every brain sees the whole arena, so
// all N come for the hero; hero and enemies have health enough never to fall, so the fight stays
// the same fight for as long as it is measured. After three seconds of game time (the crowd has
// closed in) one 1/60 s frame is measured per iteration.
//
// BM_EnemyFight/0 is the same fixture with no enemy: the frame's fixed part. The line printed at
// the end gives the cost per enemy, (frame(N) - frame(0)) / N, for every N, its ratio at 300
// against 30 (target: within 10 %), and the frame of 300 (target: at most 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/BenchGame.h"
#include "bench/BenchRatios.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/agent/Agent.h"
#include "game/bot/BotPilot.h"
#include "game/combat/EnemyZone.h"
#include "game/enemies/EnemyBrain.h"
#include "game/player/Player.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 180;
constexpr int kMeasuredFrames = 600;  // per repetition: ten seconds of the fight
constexpr float kSpacing = 2.2f;
constexpr float kEndlessHealth = 1.0e7f;  // a float that still shows every hit of 5..20
constexpr const char* kMix[] = {"Prefabs/Enemy/EnemySwordsman",       "Prefabs/Enemy/EnemyPeasant",
                                "Prefabs/Enemy/EnemyDoubleSwordsman", "Prefabs/Enemy/EnemyBowman",
                                "Prefabs/Enemy/EnemySwordsman",       "Prefabs/Enemy/EnemyPeasant",
                                "Prefabs/Enemy/EnemyBowman"};

void Endless(game::Agent& agent) {
    agent.BlackBoard.MaxHealth = static_cast<int>(kEndlessHealth);
    agent.BlackBoard.Health = kEndlessHealth;
}

// The i-th cell of a square spiral around the origin, skipping the origin (the hero's place).
ry::Vector3 GridCell(int i) {
    int x = 0, z = 0, dx = 1, dz = 0, leg = 1, walked = 0, turns = 0;
    for (int k = 0; k <= i; ++k) {
        x += dx;
        z += dz;
        if (++walked == leg) {
            walked = 0;
            const int t = dx;
            dx = -dz;
            dz = t;
            if (++turns % 2 == 0)
                ++leg;
        }
    }
    return ry::Vector3(static_cast<float>(x) * kSpacing, 0.0f, static_cast<float>(z) * kSpacing);
}

// Loads the fixture; false (with the benchmark skipped) when something of it is missing.
bool BuildFight(ry::Runtime& rt, int enemies, benchmark::State& state) {
    std::string error;
    if (!rt.LoadSceneNow("Sandbox", error)) {
        state.SkipWithError(("cannot load the Sandbox scene: " + error).c_str());
        return false;
    }
    game::BotPilot::Install(rt);
    rt.Step(kFrameTime);  // the training ground hands the zone to the hero on its first frame
    game::Player* player = game::Player::Instance();
    game::EnemyZone* zone = player ? player->currentSpawnZone.Get() : nullptr;
    ry::GameObject* root = rt.FindObject("Enemy");
    ry::GameObject* ground = rt.FindObject("Ground");
    if (!player || !player->Agent() || !zone || !root || !ground) {
        state.SkipWithError("the Sandbox has no hero, zone, Enemy root or Ground");
        return false;
    }
    Endless(*player->Agent());
    for (ry::Transform* child : root->GetTransform().Children())
        rt.Destroy(&child->GetGameObject());
    for (const char* wall : {"WallNorth", "WallSouth", "WallEast", "WallWest"})
        if (ry::GameObject* o = rt.FindObject(wall))
            rt.Destroy(o);
    const float side = 2.0f * (std::sqrt(static_cast<float>(enemies)) + 4.0f) * kSpacing + 40.0f;
    if (ry::BoxCollider* box = ground->GetComponent<ry::BoxCollider>())
        box->SetSize(ry::Vector3(side, 1.0f, side));

    const ry::Vector3 hero = player->Agent()->Position();
    for (int i = 0; i < enemies; ++i) {
        const char* path = kMix[i % 7];
        const ry::Prefab* prefab = ry::Resources::Load(path);
        const ry::Vector3 at = hero + GridCell(i);
        const ry::Quaternion facing = ry::Math::LookRotation(ry::Math::Normalized(hero - at));
        ry::GameObject* o = prefab ? ry::Instantiate(prefab, at, facing, &root->GetTransform()) : nullptr;
        game::Agent* agent = o ? o->GetComponent<game::Agent>() : nullptr;
        game::EnemyBrain* brain = o ? o->GetComponent<game::EnemyBrain>() : nullptr;
        if (!agent || !brain) {
            state.SkipWithError((std::string("cannot make an enemy of ") + path).c_str());
            return false;
        }
        Endless(*agent);
        brain->EyeRange = side;
        brain->FieldOfView = 360.0f;
        zone->EnemiesAlive.push_back(ry::Ref<game::Agent>(agent));
    }
    rt.StepFrames(kWarmUpFrames, kFrameTime);
    return true;
}

void BM_EnemyFight(benchmark::State& state) {
    bench::SetUpGame();
    ry::Prefs::Close();  // the store stays in memory: nothing of a real profile is read or written
    ry::Prefs::DeleteAll();
    ry::Random::Seed(1);
    const int enemies = static_cast<int>(state.range(0));
    ry::Runtime rt;
    if (!BuildFight(rt, enemies, state))
        return;
    const int layoutsBefore = ry::UiSystem::Get().LayoutCount();
    ry::PhysicsWorld& world = rt.GetSubsystem<ry::PhysicsWorld>();
    const ry::QueryStats queriesBefore = world.Stats();
    for (auto _ : state)
        rt.Step(kFrameTime);
    // What the frame asks of the collision world, per enemy: a count that does not move with the
    // machine's load, so a change in the game's use of its controllers shows here first.
    const ry::QueryStats& queries = world.Stats();
    const double perEnemyFrame = static_cast<double>(state.iterations()) * std::max(enemies, 1);
    state.counters["sweeps_per_enemy"] =
        static_cast<double>(queries.moverSweeps - queriesBefore.moverSweeps) / perEnemyFrame;
    state.counters["contacts_per_enemy"] =
        static_cast<double>(queries.contactQueries - queriesBefore.contactQueries) / perEnemyFrame;
    state.counters["ui_layouts_per_frame"] = static_cast<double>(ry::UiSystem::Get().LayoutCount() - layoutsBefore) /
                                             static_cast<double>(state.iterations());
    int alive = 0;
    if (const game::Player* player = game::Player::Instance())
        if (const game::EnemyZone* zone = player->currentSpawnZone.Get())
            for (const ry::Ref<game::Agent>& e : zone->EnemiesAlive)
                alive += e && e->IsAlive() ? 1 : 0;
    state.counters["enemies_up"] = alive;
    state.counters["objects"] = static_cast<double>(rt.Objects().size());
}

}  // namespace

BENCHMARK(BM_EnemyFight)
    ->Arg(0)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunAll(argc, argv, reporter))
        return 1;
    const bench::Measured* base = reporter.Find("BM_EnemyFight/0");
    double perEnemy30 = 0.0;
    for (int n : {30, 100, 300}) {
        const bench::Measured* m = reporter.Find("BM_EnemyFight/" + std::to_string(n));
        if (!base || !m)
            continue;
        const double perEnemy = (m->seconds - base->seconds) / n;
        if (n == 30)
            perEnemy30 = perEnemy;
        std::printf("%3d enemies: frame %.1f us (fixed part %.1f us), %.2f us per enemy", n, m->seconds * 1e6,
                    base->seconds * 1e6, perEnemy * 1e6);
        if (n != 30 && perEnemy30 > 0.0)
            std::printf(", %.2fx the cost per enemy at 30 (target: within 10 %%)", perEnemy / perEnemy30);
        if (n == 300)
            std::printf("; %.3f ms a frame (target <= 0.5 ms)", m->seconds * 1e3);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
