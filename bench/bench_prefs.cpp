// Cost of the preferences store in the frame: the end-of-frame commit of a few keys (on disk and
// in memory), a frame with nothing to commit, Save, and a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string MakeDirectory() {
    char pattern[] = "/tmp/ryvane-bench-prefs-XXXXXX";
    return mkdtemp(pattern) ? std::string(pattern) : std::string();
}

void RemoveDirectory(const std::string& directory) {
    std::error_code ec;
    if (!directory.empty())
        std::filesystem::remove_all(directory, ec);
}

// What a kill and the lives counter write in one frame.
void WriteFourKeys(int i) {
    ry::Prefs::SetInt("RYVANE_COINS", 1000 + i);
    ry::Prefs::SetInt("CheckQuest9", 1000 + i);
    ry::Prefs::SetFloat("RestLifeTimer", 300.0f - static_cast<float>(i % 300));
    ry::Prefs::SetString("DateOfExit", "2024-05-01 18:30:00");
}

void BM_FrameCommitOfFourKeys(benchmark::State& state) {
    const std::string directory = MakeDirectory();
    ry::Prefs::Open(directory);
    {
        ry::Runtime rt;
        int i = 0;
        for (auto _ : state) {
            WriteFourKeys(i++);
            rt.Step(kFrame);
        }
    }
    ry::Prefs::Close();
    RemoveDirectory(directory);
}
BENCHMARK(BM_FrameCommitOfFourKeys);

void BM_FrameCommitOfFourKeysInMemory(benchmark::State& state) {
    ry::Prefs::Close();
    ry::Runtime rt;
    int i = 0;
    for (auto _ : state) {
        WriteFourKeys(i++);
        rt.Step(kFrame);
    }
}
BENCHMARK(BM_FrameCommitOfFourKeysInMemory);

// The frame alone with an open store and nothing changed: what the store costs a quiet frame.
void BM_FrameWithNothingToCommit(benchmark::State& state) {
    const std::string directory = MakeDirectory();
    ry::Prefs::Open(directory);
    {
        ry::Runtime rt;
        WriteFourKeys(0);
        rt.Step(kFrame);
        for (auto _ : state)
            rt.Step(kFrame);
    }
    ry::Prefs::Close();
    RemoveDirectory(directory);
}
BENCHMARK(BM_FrameWithNothingToCommit);

// Save after a change: commit plus the checkpoint that syncs the store to disk.
void BM_SaveAfterOneChange(benchmark::State& state) {
    const std::string directory = MakeDirectory();
    ry::Prefs::Open(directory);
    int i = 0;
    for (auto _ : state) {
        ry::Prefs::SetInt("Lifes", i++ % 5);
        ry::Prefs::Save();
    }
    ry::Prefs::Close();
    RemoveDirectory(directory);
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMicrosecond);

void BM_GetIntOfAStoredKey(benchmark::State& state) {
    ry::Prefs::Close();
    for (int i = 0; i < 60; ++i)
        ry::Prefs::SetInt("Quest" + std::to_string(i) + "Level", i);
    for (auto _ : state)
        benchmark::DoNotOptimize(ry::Prefs::GetInt("Quest7Level"));
    ry::Prefs::Close();
}
BENCHMARK(BM_GetIntOfAStoredKey);

}  // namespace

int main(int argc, char** argv) {
    ry::Log::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
