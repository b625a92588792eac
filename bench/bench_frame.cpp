// Frame loop cost: per-component dispatch of the update, physics-step and after-update phases
// with 10,000 components, and the cost of components that opt into no phase at all.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

class Ticker : public ry::Component {
public:
    float acc = 0.0f;
    void OnUpdate() override { acc += ry::Time::DeltaTime(); }
    void OnPhysicsStep() override { acc -= 0.001f; }
    void OnAfterUpdate() override { acc *= 0.999f; }
};

class Idle : public ry::Component {};

class Waiter : public ry::Component {
public:
    void OnStart() override { StartRoutine(Loop()); }
    ry::Routine Loop() {
        for (;;)
            co_await ry::WaitNextFrame();
    }
};

template <class T>
void FrameWith(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        rt.CreateGameObject("o")->AddComponent<T>();
    rt.StepFrames(3);
    for (auto _ : state)
        rt.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameTickers(benchmark::State& state) {
    FrameWith<Ticker>(state);
}
void BM_FrameIdleComponents(benchmark::State& state) {
    FrameWith<Idle>(state);
}
void BM_FrameRoutines(benchmark::State& state) {
    FrameWith<Waiter>(state);
}

}  // namespace

BENCHMARK(BM_FrameTickers)->Arg(10000);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_FrameRoutines)->Arg(10000);
BENCHMARK_MAIN();
