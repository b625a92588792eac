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
// BM_HudLayout lays the Sandbox's HUD out (what every frame did before the UI learnt to keep its
// layout), BM_HudSteadyCheck asks whether it needs one (what a frame with nothing changed costs
// now); the line printed at the end gives their ratio.
// BM_ProgramToFirstFrame launches the program itself headless on the Sandbox for one frame (with a
// profile of its own in a temporary folder) and waits for it to end; BM_ProgramVersion, the
// baseline, launches it to print its version. Their ratio is what the start-up costs over loading
// the program and its libraries.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchRatios.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/BotPilot.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
constexpr const char* kScene = "Sandbox";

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
    bench::SetUpGame();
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
    bench::SetUpGame();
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

// The Sandbox after a second of the bot's fight, for the HUD's figures.
template <class Measure>
void OnTheSandboxHud(benchmark::State& state, Measure measure) {
    bench::SetUpGame();
    FreshStore();
    ry::Runtime rt;
    if (!Load(rt, state))
        return;
    game::BotPilot::Install(rt);
    rt.StepFrames(kWarmUpFrames, kFrameTime);
    ry::UiSystem& ui = ry::UiSystem::Get();
    for (auto _ : state)
        measure(ui);
    state.counters["quads"] = static_cast<double>(ui.DrawList().quads.size());
}

void BM_HudLayout(benchmark::State& state) {
    OnTheSandboxHud(state, [](ry::UiSystem& ui) { ui.LayoutNow(); });
}

void BM_HudSteadyCheck(benchmark::State& state) {
    OnTheSandboxHud(state, [](ry::UiSystem& ui) { benchmark::DoNotOptimize(ui.NeedsLayout()); });
}

// Runs the program with `args`, its output thrown away; its exit code, or -1 when it could not run.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = RYVANE_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void TimeProgram(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (RunProgram(args) != 0) {
            state.SkipWithError("the program did not run to the end (exit code not 0)");
            break;
        }
}

void BM_ProgramToFirstFrame(benchmark::State& state) {
    char folder[] = "/tmp/ryvane-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("cannot make a temporary profile folder");
        return;
    }
    const std::string profile = std::string(folder) + "/profile";
    TimeProgram(state, {"--headless", "--scene", kScene, "--frames", "1", "--profile", profile});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void BM_ProgramVersion(benchmark::State& state) {
    TimeProgram(state, {"--version"});
}

}  // namespace

BENCHMARK(BM_HeadlessSandboxBot)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudSteadyCheck)->Unit(benchmark::kMicrosecond);
// A child's time is the wall clock's: the CPU time of this thread would not see it.
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProgramVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const bench::Measured* layout = reporter.Find("BM_HudLayout");
    const bench::Measured* check = reporter.Find("BM_HudSteadyCheck");
    if (layout && check && layout->seconds > 0.0)
        std::printf("the Sandbox's HUD: a layout %.2f us, the check of a steady frame %.2f us (%.0f %% of a layout)\n",
                    layout->seconds * 1e6, check->seconds * 1e6, 100.0 * check->seconds / layout->seconds);
    const bench::Measured* program = reporter.Find("BM_ProgramToFirstFrame");
    const bench::Measured* version = reporter.Find("BM_ProgramVersion");
    if (program && version && version->wallSeconds > 0.0)
        std::printf(
            "the program, headless, from launch to the end of its first frame and its exit: %.1f ms, %.1fx a "
            "launch that prints the version (%.1f ms)\n",
            program->wallSeconds * 1e3, program->wallSeconds / version->wallSeconds, version->wallSeconds * 1e3);
    benchmark::Shutdown();
    return 0;
}
