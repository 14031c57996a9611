// One line per figure that every benchmark prints after its runs, so that
// scripts/bench can gather the figures of all benchmarks into one table:
//
//   BENCH | figure | value unit | anchor | anchor value unit | ratio | goal
//
// The anchor is measured in the same run as the figure (the machine is shared
// and absolute times move between runs); the ratio is value / anchor.
#ifndef ORVFMD_BENCHREPORT_H
#define ORVFMD_BENCHREPORT_H

#include <cstdio>

namespace bench {

// goal: free text such as "<= 1.5x" or "< 1.5 % of a core"; met: 1, 0, or -1
// when the goal has no pass mark.
inline void Report(const char *figure, double value, const char *unit, const char *anchor, double anchorValue,
                   const char *goal, int met)
{
    double ratio = anchorValue > 0 ? value / anchorValue : 0.0;
    std::printf("BENCH | %s | %.3f %s | %s | %.3f %s | %.2fx | %s%s\n", figure, value, unit, anchor, anchorValue,
                unit, ratio, goal, met < 0 ? "" : met ? " (met)" : " (NOT met)");
    std::fflush(stdout);
}

} // namespace bench

#endif
