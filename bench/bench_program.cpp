// The program's pace headless: how many times faster than real time the Sandbox plays with the bot
// fighting, and how long it takes from nothing to the end of the first frame.
//
// BM_HeadlessSandboxBot steps 1/60 s frames of the Sandbox with the bot at the controls, reloading
// the scene (outside the measured time) whenever the bot has cleared it or the hero fell; its
// "x_real_time" counter is game time played per second of the thread's CPU time (target: at least
// 1,000); "ui_layouts_per_frame" is how often the frame laid the HUD out.
// BM_StartUpToFirstFrame makes a runtime, loads the Sandbox as the program does (the preferences
// store in memory), installs the bot and steps the first frame; the line printed at the end gives
// it in milliseconds and in steady frames of the same scene measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/bot/BotPilot.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
constexpr const char* kScene = "Sandbox";

void SetUpProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ry::Log::SetConsole(false);
    ry::RegisterEngineComponents();
    game::Game::Register();
}

void FreshStore() {
    ry::Prefs::Close();  // the store stays in memory: nothing of a real profile is read or written
    ry::Prefs::DeleteAll();
    ry::Random::Seed(1);
}

bool Load(ry::Runtime& rt, benchmark::State& state) {
    std::string error;
    if (rt.LoadSceneNow(kScene, error))
        return true;
    state.SkipWithError(("cannot load the Sandbox scene: " + error).c_str());
    return false;
}

void BM_HeadlessSandboxBot(benchmark::State& state) {
    SetUpProcess();
    FreshStore();
    ry::Runtime rt;
    if (!Load(rt, state))
        return;
    game::BotPilot& pilot = game::BotPilot::Install(rt);
    rt.StepFrames(kWarmUpFrames, kFrameTime);
    int restarts = 0;
    const int layoutsBefore = ry::UiSystem::Get().LayoutCount();
    for (auto _ : state) {
        if (pilot.IsFinished() || rt.QuitRequested()) {
            state.PauseTiming();
            if (!Load(rt, state))
                break;
            pilot.Rearm();
            ++restarts;
            state.ResumeTiming();
        }
        rt.Step(kFrameTime);
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameTime, benchmark::Counter::kIsRate);
    state.counters["restarts"] = restarts;
    state.counters["ui_layouts_per_frame"] = static_cast<double>(ry::UiSystem::Get().LayoutCount() - layoutsBefore) /
                                             static_cast<double>(state.iterations());
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    SetUpProcess();
    for (auto _ : state) {
        FreshStore();
        auto rt = std::make_unique<ry::Runtime>();
        if (!Load(*rt, state))
            break;
        game::BotPilot::Install(*rt);
        rt->Step(kFrameTime);
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_HeadlessSandboxBot)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::RunAll(argc, argv, reporter))
        return 1;
    const bench::Measured* frame = reporter.Find("BM_HeadlessSandboxBot");
    const bench::Measured* start = reporter.Find("BM_StartUpToFirstFrame");
    if (frame)
        std::printf("headless Sandbox with the bot: %.1f us a frame, %.0fx real time (target >= 1000x)\n",
                    frame->seconds * 1e6, kFrameTime / frame->seconds);
    if (frame && start && frame->seconds > 0.0)
        std::printf("start-up to the end of the first frame: %.1f ms, %.0f steady frames\n", start->seconds * 1e3,
                    start->seconds / frame->seconds);
    benchmark::Shutdown();
    return 0;
}
