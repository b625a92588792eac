// Cost per call of the collision queries the game makes every frame, against a level of 200 static
// boxes on a ground slab: CharacterController::Move (a walking frame), Physics::Raycast (line of
// sight and the ground probe at layer mask 1024), and one physics step's trigger contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace ry;

constexpr int kGroundLayer = 10;
constexpr float kFrame = 1.0f / 60.0f;

// 200 crates, pillars and walls scattered over 100 x 100 units, seeded so every run is the same.
void BuildLevel(Runtime& rt) {
    GameObject* ground = rt.CreateGameObject("Ground");
    ground->SetLayer(kGroundLayer);
    ground->GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(120.0f, 1.0f, 120.0f));
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        GameObject* box = rt.CreateGameObject("Box");
        const Vector3 size(Random::Range(0.5f, 4.0f), Random::Range(0.3f, 3.0f), Random::Range(0.5f, 4.0f));
        box->GetTransform().SetPosition(
            Vector3(Random::Range(-50.0f, 50.0f), 0.5f * size.y, Random::Range(-50.0f, 50.0f)));
        box->GetTransform().SetEulerAngles(Vector3(0.0f, Random::Range(0.0f, 90.0f), 0.0f));
        box->AddComponent<BoxCollider>()->SetSize(size);
    }
}

CharacterController* AddCharacter(Runtime& rt, const Vector3& feet) {
    GameObject* o = rt.CreateGameObject("Walker");
    o->GetTransform().SetPosition(feet);
    CharacterController* cc = o->AddComponent<CharacterController>();
    cc->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    return cc;
}

// A walking frame at 6 units/s with the game's pull down; the walker turns now and then so it
// keeps meeting boxes, and comes back to the middle when it strays.
void BM_CharacterControllerMove(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    CharacterController* cc = AddCharacter(rt, Vector3(0.0f));
    rt.Step(kFrame);
    int frame = 0;
    float yaw = 0.0f;
    for (auto _ : state) {
        if (++frame % 90 == 0)
            yaw += 77.0f;
        const Vector3 dir = Math::DirectionFromYaw(yaw);
        benchmark::DoNotOptimize(cc->Move(dir * (6.0f * kFrame) + Vector3(0.0f, -9.0f * kFrame, 0.0f)));
        const Vector3 p = cc->GetTransform().Position();
        if (std::abs(p.x) > 45.0f || std::abs(p.z) > 45.0f)
            cc->GetTransform().SetPosition(Vector3(0.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterControllerMove);

// Rays of 20 units in every direction from points at chest height.
void BM_Raycast(benchmark::State& state) {
    Log::SetConsole(false);
    Runtime rt;
    BuildLevel(rt);
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
    Random::Seed(11);
    for (int i = 0; i < 1024; ++i) {
        origins.emplace_back(Random::Range(-45.0f, 45.0f), 1.5f, Random::Range(-45.0f, 45.0f));
        directions.push_back(Math::DirectionFromYaw(Random::Range(-180.0f, 180.0f)));
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(origins[i], directions[i], 20.0f, Physics::kAllLayers, hit) ? 1 : 0;
        i = (i + 1) & 1023;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast);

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

}  // namespace

BENCHMARK_MAIN();
