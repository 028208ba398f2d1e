#pragma once
// Runs the registered benchmarks and prints how each compares with its
// baseline, named in pairs as {measured, baseline}: the wall and CPU time of
// both, and the ratio. The ratio is taken from CPU time, which other work on
// a loaded machine moves far less than it moves wall time (the benchmark
// thread's own time: run with LP_NUM_THREADS=0, the software rasteriser
// draws on that thread too); from wall time only for a benchmark timed by
// the wall (UseRealTime, UseManualTime), whose work is on other threads.
// With repetitions the times are the medians. A name without its
// "/iterations:N" or "/real_time" part finds the benchmark too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::bench {

// Seconds a benchmark took per iteration, by the wall and by the CPU.
struct BenchTimes {
    double wall = 0.0, cpu = 0.0;
    bool byWall = false;  // timed by the wall clock: its CPU time is not its work
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            const BenchTimes times{r.GetAdjustedRealTime() / unit, r.GetAdjustedCPUTime() / unit,
                                   !r.run_name.time_type.empty()};
            auto& into = median ? medians_ : runs_;
            into[r.run_name.str()] = times;
            into[ShortName(r.run_name)] = times;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const BenchTimes* Times(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return &it->second;
        auto it = runs_.find(name);
        return it == runs_.end() ? nullptr : &it->second;
    }

private:
    static std::string ShortName(const benchmark::BenchmarkName& name) {
        std::string s = name.function_name;
        if (!name.args.empty()) s += "/" + name.args;
        if (!name.threads.empty()) s += "/" + name.threads;
        return s;
    }
    std::map<std::string, BenchTimes> runs_, medians_;
};

inline void PrintRatio(const std::string& measured, const BenchTimes& m, const std::string& baseline,
                       const BenchTimes& b) {
    const bool byWall = m.byWall || b.byWall;
    const double ratio = byWall ? b.wall / m.wall : b.cpu / m.cpu;
    std::printf("ratio %s vs %s: %.3fx the baseline's speed, by %s time (wall %.4g / %.4g ms, %.3fx; "
                "CPU %.4g / %.4g ms, %.3fx)\n",
                measured.c_str(), baseline.c_str(), ratio, byWall ? "wall" : "CPU", m.wall * 1e3, b.wall * 1e3,
                b.wall / m.wall, m.cpu * 1e3, b.cpu * 1e3, b.cpu / m.cpu);
}

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, baseline] : pairs) {
        const BenchTimes* m = reporter.Times(measured);
        const BenchTimes* b = reporter.Times(baseline);
        if (m && b && m->wall > 0 && m->cpu > 0 && b->wall > 0 && b->cpu > 0) PrintRatio(measured, *m, baseline, *b);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace tal::bench
