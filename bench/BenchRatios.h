// BenchRatios: a console reporter that also keeps what each benchmark measured, so that a
// benchmark program can print its figures as ratios against a baseline measured in the same run
// (the machine is shared: absolute times drift with the load, ratios of interleaved runs much
// less). The time kept is the CPU time of the benchmark's thread, which the other programs on the
// machine disturb far less than the wall clock. With --benchmark_repetitions the medians are
// kept; without, the single run.
//
//   bench::RatioReporter reporter;
//   benchmark::RunSpecifiedBenchmarks(&reporter);
//   if (const bench::Measured* m = reporter.Find("BM_EnemyFight/30")) ... m->seconds, m->Counter("x")
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Measured {
    double seconds = 0.0;      // CPU time per iteration
    double wallSeconds = 0.0;  // real time per iteration (for what runs in other processes)
    std::map<std::string, double> counters;
    double Counter(const std::string& name, double fallback = 0.0) const {
        const auto it = counters.find(name);
        return it == counters.end() ? fallback : it->second;
    }
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration;
            if (!median && !single)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            if (single && m_fromMedian.count(name))
                continue;
            Measured m;
            m.seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m.wallSeconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [key, counter] : run.counters)
                m.counters[key] = counter.value;
            if (median) {
                m_fromMedian[name] = true;
                m_measured[name] = m;
            } else {
                // Repetitions without aggregates-only: the last one stands until the median comes.
                m_measured[name] = m;
            }
        }
    }

    const Measured* Find(const std::string& name) const {
        const auto it = m_measured.find(name);
        return it == m_measured.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Measured> m_measured;
    std::map<std::string, bool> m_fromMedian;
};

// CPU time of the calling thread, for benchmarks that time parts of an iteration themselves.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs the registered benchmarks with the reporter; false on a bad command line.
inline bool RunAll(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    return true;
}

}  // namespace bench
