// Frame loop cost: per-component dispatch of the update, physics-step and after-update phases
// with 10,000 components, and the cost of components that opt into no phase at all.
//
// BM_DispatchAgainstBareLoop times, frame by frame and interleaved, a runtime frame of 10,000
// tickers (one physics step per frame: the frame time is the fixed step) and a bare loop making
// the same three virtual calls on the same objects in the same order, taking turns at going
// first, both in the thread's CPU time. Its "ratio" counter, and the line printed at the end, is the runtime's dispatch
// against the bare loop (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchRatios.h"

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

// The same objects called by hand: what a frame's dispatch would cost with nothing around it.
void BareFrame(const std::vector<ry::Component*>& components) {
    for (ry::Component* c : components)
        c->OnPhysicsStep();
    for (ry::Component* c : components)
        c->OnUpdate();
    for (ry::Component* c : components)
        c->OnAfterUpdate();
}

void BM_DispatchAgainstBareLoop(benchmark::State& state) {
    ry::Log::SetConsole(false);
    ry::Runtime rt;
    const float frame = rt.Config().fixedDeltaTime;  // exactly one physics step per frame
    const int count = static_cast<int>(state.range(0));
    std::vector<ry::Component*> components;
    components.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        components.push_back(rt.CreateGameObject("o")->AddComponent<Ticker>());
    rt.StepFrames(3, frame);
    // The two take turns at going first: the second finds the objects the first has just brought
    // into the cache.
    double dispatch = 0.0, bare = 0.0;
    bool runtimeFirst = true;
    for (auto _ : state) {
        double spentStep = 0.0, spentBare = 0.0;
        if (runtimeFirst) {
            const double t0 = bench::ThreadCpuSeconds();
            rt.Step(frame);
            const double t1 = bench::ThreadCpuSeconds();
            BareFrame(components);
            spentStep = t1 - t0;
            spentBare = bench::ThreadCpuSeconds() - t1;
        } else {
            const double t0 = bench::ThreadCpuSeconds();
            BareFrame(components);
            const double t1 = bench::ThreadCpuSeconds();
            rt.Step(frame);
            spentBare = t1 - t0;
            spentStep = bench::ThreadCpuSeconds() - t1;
        }
        runtimeFirst = !runtimeFirst;
        dispatch += spentStep;
        bare += spentBare;
        state.SetIterationTime(spentStep);
    }
    const double n = static_cast<double>(state.iterations()) * count;
    state.counters["ns_per_component"] = dispatch / n * 1e9;
    state.counters["bare_ns_per_component"] = bare / n * 1e9;
    state.counters["ratio"] = bare > 0.0 ? dispatch / bare : 0.0;
}

}  // namespace

BENCHMARK(BM_FrameTickers)->Arg(10000);
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_FrameRoutines)->Arg(10000);
BENCHMARK(BM_DispatchAgainstBareLoop)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunAll(argc, argv, reporter))
        return 1;
    if (const bench::Measured* m = reporter.Find("BM_DispatchAgainstBareLoop/10000"))
        std::printf(
            "dispatch: %.2f ns per component and frame, bare loop of virtual calls %.2f ns: %.2fx (target <= 1.2x)\n",
            m->Counter("ns_per_component"), m->Counter("bare_ns_per_component"), m->Counter("ratio"));
    benchmark::Shutdown();
    return 0;
}
