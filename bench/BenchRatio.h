#pragma once
// Runs the registered benchmarks and prints how each compares with its
// baseline, named in pairs as {measured, baseline}; with repetitions the
// ratio is that of the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // With --benchmark_repetitions the median of the runs, else the run.
    double Time(const std::string& name) const {
        auto it = seconds_.find(name + "_median");
        if (it == seconds_.end()) it = seconds_.find(name);
        return it == seconds_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, baseline] : pairs) {
        double m = reporter.Time(measured), b = reporter.Time(baseline);
        if (m > 0 && b > 0)
            std::printf("ratio %s vs %s: %.3fx the baseline's speed\n", measured.c_str(), baseline.c_str(), b / m);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace tal::bench
