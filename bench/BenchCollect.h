// For the Google Benchmark programs: prints the usual console table and keeps
// each benchmark's time per iteration (and its counters), so that the program
// can set its figures against an anchor measured in the same run and print
// them with bench::Report.
//
//   bench::Collector runs;
//   benchmark::RunSpecifiedBenchmarks(&runs);
//   bench::Report("survey save", runs.Ms("BM_Save"), "ms", "synced copy", runs.Ms("BM_Copy"), "<= 1.5x", ...);
#ifndef ORVFMD_BENCHCOLLECT_H
#define ORVFMD_BENCHCOLLECT_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class Collector : public benchmark::ConsoleReporter {
public:
    // Plain text: the output goes to logs and the result lines are grepped.
    Collector() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            std::string name = r.run_name.function_name;
            mSeconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto &c : r.counters)
                mCounters[name][c.first] = c.second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of the benchmark (function name), -1 when it did not run.
    double Seconds(const std::string &name) const
    {
        auto it = mSeconds.find(name);
        return it == mSeconds.end() ? -1.0 : it->second;
    }
    double Ms(const std::string &name) const
    {
        double s = Seconds(name);
        return s < 0 ? s : s * 1e3;
    }
    // A counter's value as reported (rates already per second), -1 when absent.
    double Counter(const std::string &name, const std::string &counter) const
    {
        auto it = mCounters.find(name);
        if (it == mCounters.end())
            return -1.0;
        auto c = it->second.find(counter);
        return c == it->second.end() ? -1.0 : c->second;
    }

private:
    std::map<std::string, double> mSeconds;
    std::map<std::string, std::map<std::string, double>> mCounters;
};

} // namespace bench

#endif
