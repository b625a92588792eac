// Cost per call of the collision queries the game makes every frame, against a level of 200 static
// boxes on a ground slab: CharacterController::Move (a walking frame), Physics::Raycast (line of
// sight and the ground probe at layer mask 1024), and one physics step's trigger contacts.
//
// Each engine query has a baseline measured in the same run against a plain Bullet world holding
// the same boxes: BM_RawCapsuleSweep is one sweep of the walker's capsule along the walker's own
// recorded path, BM_RawRayTest one Bullet ray test along the same rays as BM_Raycast. At the end
// the program prints each query's cost as a multiple of its baseline (medians when repeated):
//   bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The counters say what one call did: sweeps and contact queries of the move, bodies the world
// looked at and bodies it brought up to date before answering, and heap allocations (0 expected).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

namespace {
// Steady moves and poses allocate nothing: the benchmarks count this thread's heap allocations
// (the counter starts before main, on the thread the benchmarks run on).
[[maybe_unused]] const bool g_counting = (ry::test::AllocationCounter::Start(), true);

long long Allocations() {
    return static_cast<long long>(ry::test::AllocationCounter::Total().count);
}
}  // namespace

namespace {

using namespace ry;

constexpr int kGroundLayer = 10;
constexpr float kFrame = 1.0f / 60.0f;

struct LevelBox {
    Vector3 center;
    Vector3 size;
    float yaw = 0.0f;
    int layer = 0;
};

// 200 crates, pillars and walls scattered over 100 x 100 units on a ground slab, seeded so every
// run is the same.
std::vector<LevelBox> LevelBoxes() {
    std::vector<LevelBox> boxes;
    boxes.push_back({Vector3(0.0f, -0.5f, 0.0f), Vector3(120.0f, 1.0f, 120.0f), 0.0f, kGroundLayer});
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        const Vector3 size(Random::Range(0.5f, 4.0f), Random::Range(0.3f, 3.0f), Random::Range(0.5f, 4.0f));
        const float x = Random::Range(-50.0f, 50.0f);
        const float z = Random::Range(-50.0f, 50.0f);
        boxes.push_back({Vector3(x, 0.5f * size.y, z), size, Random::Range(0.0f, 90.0f), 0});
    }
    return boxes;
}

void BuildLevel(Runtime& rt) {
    for (const LevelBox& piece : LevelBoxes()) {
        GameObject* box = rt.CreateGameObject(piece.layer == kGroundLayer ? "Ground" : "Box");
        box->SetLayer(piece.layer);
        box->GetTransform().SetPosition(piece.center);
        box->GetTransform().SetEulerAngles(Vector3(0.0f, piece.yaw, 0.0f));
        box->AddComponent<BoxCollider>()->SetSize(piece.size);
    }
}

// The same level as a bare Bullet collision world: the baseline the engine's queries are measured
// against. Boxes keep their faces where the designer put them, as the engine builds them.
struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawLevel() {
        for (const LevelBox& piece : LevelBoxes()) {
            const btVector3 half(0.5f * piece.size.x, 0.5f * piece.size.y, 0.5f * piece.size.z);
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
            const Quaternion q = Math::Euler(Vector3(0.0f, piece.yaw, 0.0f));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                                  btVector3(piece.center.x, piece.center.y, piece.center.z)));
            world.addCollisionObject(object.get());
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~RawLevel() {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
};

btVector3 Bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

// What one call of a query did, from the world's counts before and after the timed loop.
void CountPerCall(benchmark::State& state, const QueryStats& before, const QueryStats& after,
                  long long allocationsBefore) {
    const auto perCall = [&](uint64_t a, uint64_t b) {
        return benchmark::Counter(static_cast<double>(b - a), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["sweeps"] = perCall(before.moverSweeps, after.moverSweeps);
    state.counters["contacts"] = perCall(before.contactQueries, after.contactQueries);
    state.counters["rays"] = perCall(before.rays, after.rays);
    state.counters["checked"] = perCall(before.bodiesChecked, after.bodiesChecked);
    state.counters["synced"] = perCall(before.bodiesSynced, after.bodiesSynced);
}

CharacterController* AddCharacter(Runtime& rt, const Vector3& feet) {
    GameObject* o = rt.CreateGameObject("Walker");
    o->GetTransform().SetPosition(feet);
    CharacterController* cc = o->AddComponent<CharacterController>();
    cc->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    return cc;
}

// The walker: a walking frame at 6 units/s with the game's pull down; it turns now and then so it
// keeps meeting boxes, and comes back to the middle when it strays.
struct Walk {
    int frame = 0;
    float yaw = 0.0f;

    Vector3 Next() {
        if (++frame % 90 == 0)
            yaw += 77.0f;
        return Math::DirectionFromYaw(yaw) * (6.0f * kFrame) + Vector3(0.0f, -9.0f * kFrame, 0.0f);
    }
    static void KeepInside(CharacterController& cc) {
        const Vector3 p = cc.GetTransform().Position();
        if (std::abs(p.x) > 45.0f || std::abs(p.z) > 45.0f)
            cc.GetTransform().SetPosition(Vector3(0.0f));
    }
};

// Moves made before the timing starts (first contacts, pools); the baseline walks them too.
constexpr int kWarmUpMoves = 600;

void BM_CharacterControllerMove(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    CharacterController* cc = AddCharacter(rt, Vector3(0.0f));
    rt.Step(kFrame);
    PhysicsWorld& world = rt.GetSubsystem<PhysicsWorld>();
    Walk walk;
    for (int i = 0; i < kWarmUpMoves; ++i) {
        cc->Move(walk.Next());
        Walk::KeepInside(*cc);
    }
    const QueryStats before = world.Stats();
    const long long allocations = Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cc->Move(walk.Next()));
        Walk::KeepInside(*cc);
    }
    CountPerCall(state, before, world.Stats(), allocations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterControllerMove);

// The same walk the way the game's animation states move a character: lifted by a frame's worth of
// 1 unit per second first, then moved with the pull down.
void BM_CharacterControllerMoveLifted(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    CharacterController* cc = AddCharacter(rt, Vector3(0.0f));
    rt.Step(kFrame);
    PhysicsWorld& world = rt.GetSubsystem<PhysicsWorld>();
    Transform& t = cc->GetTransform();
    Walk walk;
    for (int i = 0; i < kWarmUpMoves; ++i) {
        t.SetPosition(t.Position() + Vector3(0.0f, kFrame, 0.0f));
        cc->Move(walk.Next());
        Walk::KeepInside(*cc);
    }
    const QueryStats before = world.Stats();
    const long long allocations = Allocations();
    for (auto _ : state) {
        t.SetPosition(t.Position() + Vector3(0.0f, kFrame, 0.0f));
        benchmark::DoNotOptimize(cc->Move(walk.Next()));
        Walk::KeepInside(*cc);
    }
    CountPerCall(state, before, world.Stats(), allocations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterControllerMoveLifted);

// One Bullet sweep of the walker's capsule (radius 0.5, height 2) along the horizontal part of
// each of the walker's moves, from where it made them (1,024 recorded moves, replayed in turn).
void BM_RawCapsuleSweep(benchmark::State& state) {
    Log::SetConsole(false);
    std::vector<btVector3> from;
    std::vector<btVector3> to;
    {
        Runtime rt;
        BuildLevel(rt);
        CharacterController* cc = AddCharacter(rt, Vector3(0.0f));
        rt.Step(kFrame);
        Walk walk;
        for (int i = 0; i < kWarmUpMoves; ++i) {
            cc->Move(walk.Next());
            Walk::KeepInside(*cc);
        }
        for (int i = 0; i < 1024; ++i) {
            const Vector3 move = walk.Next();
            const Vector3 center = cc->WorldCenter();
            from.push_back(Bt(center));
            to.push_back(Bt(center + Vector3(move.x, 0.0f, move.z) * 1.2f));
            cc->Move(move);
            Walk::KeepInside(*cc);
        }
    }
    RawLevel level;
    btCapsuleShape capsule(0.5f, 1.0f);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        btCollisionWorld::ClosestConvexResultCallback callback(from[i], to[i]);
        level.world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from[i]),
                                    btTransform(btQuaternion::getIdentity(), to[i]), callback, 0.0f);
        hits += callback.hasHit() ? 1 : 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawCapsuleSweep);

// Rays of 20 units in every direction from points at chest height.
struct Rays {
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;

    Rays() {
        Random::Seed(11);
        for (int i = 0; i < 1024; ++i) {
            origins.emplace_back(Random::Range(-45.0f, 45.0f), 1.5f, Random::Range(-45.0f, 45.0f));
            directions.push_back(Math::DirectionFromYaw(Random::Range(-180.0f, 180.0f)));
        }
    }
};
constexpr float kRayLength = 20.0f;

void BM_Raycast(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    const Rays rays;
    PhysicsWorld& world = rt.GetSubsystem<PhysicsWorld>();
    world.Sync();
    const QueryStats before = world.Stats();
    const long long allocations = Allocations();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(rays.origins[i], rays.directions[i], kRayLength, Physics::kAllLayers, hit) ? 1 : 0;
        i = (i + 1) & 1023;
    }
    CountPerCall(state, before, world.Stats(), allocations);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_RawRayTest(benchmark::State& state) {
    Log::SetConsole(false);
    const Rays rays;
    RawLevel level;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const btVector3 from = Bt(rays.origins[i]);
        const btVector3 to = Bt(rays.origins[i] + rays.directions[i] * kRayLength);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        level.world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawRayTest);

// The game's ground probe: from 1 unit above a point, 5 units straight down, ground layer only.
void BM_RaycastGroundProbe(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    std::vector<Vector3> points;
    Random::Seed(13);
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(Random::Range(-45.0f, 45.0f), 0.0f, Random::Range(-45.0f, 45.0f));
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(points[i] + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 5.0f,
                                 1 << kGroundLayer, hit)
                    ? 1
                    : 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastGroundProbe);

// One physics step's trigger contacts with 20 walking characters and 30 trigger volumes.
void BM_TriggerStep(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    Random::Seed(17);
    for (int i = 0; i < 30; ++i) {
        GameObject* zone = rt.CreateGameObject("Zone");
        zone->GetTransform().SetPosition(Vector3(Random::Range(-40.0f, 40.0f), 1.5f, Random::Range(-40.0f, 40.0f)));
        BoxCollider* box = zone->AddComponent<BoxCollider>();
        box->SetSize(Vector3(6.0f, 3.0f, 6.0f));
        box->SetIsTrigger(true);
    }
    std::vector<CharacterController*> walkers;
    for (int i = 0; i < 20; ++i)
        walkers.push_back(AddCharacter(rt, Vector3(Random::Range(-40.0f, 40.0f), 0.0f, Random::Range(-40.0f, 40.0f))));
    PhysicsWorld& world = rt.GetSubsystem<PhysicsWorld>();
    rt.Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        for (size_t w = 0; w < walkers.size(); ++w) {
            const Vector3 dir =
                Math::DirectionFromYaw(static_cast<float>((frame / 120) * 53 + static_cast<int>(w) * 31));
            walkers[w]->Move(dir * (6.0f * kFrame));
        }
        state.ResumeTiming();
        world.OnPhysicsStepEnd();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerStep);

void PrintRatio(const bench::RatioReporter& reporter, const char* what, const char* name, const char* baseline) {
    const bench::Measured* m = reporter.Find(name);
    const bench::Measured* b = reporter.Find(baseline);
    if (m && b && b->seconds > 0.0)
        std::printf("%-44s %6.2fx  (%s / %s)\n", what, m->seconds / b->seconds, name, baseline);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunAll(argc, argv, reporter))
        return 1;
    benchmark::Shutdown();
    std::printf("Against the bare Bullet world of the same level, in this run (CPU time):\n");
    PrintRatio(reporter, "CharacterController::Move / one capsule sweep", "BM_CharacterControllerMove",
               "BM_RawCapsuleSweep");
    PrintRatio(reporter, "Move lifted first, as the game moves / one sweep", "BM_CharacterControllerMoveLifted",
               "BM_RawCapsuleSweep");
    PrintRatio(reporter, "Physics::Raycast / one ray test", "BM_Raycast", "BM_RawRayTest");
    PrintRatio(reporter, "Physics::Raycast ground probe / one ray test", "BM_RaycastGroundProbe", "BM_RawRayTest");
    return 0;
}
