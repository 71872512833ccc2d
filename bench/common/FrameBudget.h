#pragma once

// The cost of a game frame as a share of the frame budget of 30 frames a second, next to an empty frame of the same
// runtime measured in the same run: the empty frame's cost (the null renderer's clear of the full-size picture) is
// paid by every frame, so a feature's own share is what its frame costs above the empty one.

#include "bench/common/RatioMain.h"

#include <cstdio>
#include <string>

namespace bench {

/// Milliseconds of one frame at 30 frames a second.
constexpr double kFrameBudgetMs = 1000.0 / 30.0;

/// Prints the empty frame's and the candidate's shares of the budget and the candidate's own share against `aim`
/// (percent). `frame` names the candidate's frame ("battle view frame"), `work` its own work ("the view's").
/// Benchmarks report in microseconds.
inline void PrintFrameBudget(const RatioReporter& reporter, const std::string& empty, const std::string& candidate,
                             const char* frame, const char* work, double aim = 1.0)
{
    auto e = reporter.times.find(empty);
    auto c = reporter.times.find(candidate);
    if (e == reporter.times.end() || c == reporter.times.end()) {
        return;
    }
    const double emptyMs = e->second / 1000.0;
    const double candidateMs = c->second / 1000.0;
    const double ownShare = 100.0 * (candidateMs - emptyMs) / kFrameBudgetMs;
    std::printf("empty frame: %.3f ms = %.2f%% of the %.1f ms budget\n", emptyMs, 100.0 * emptyMs / kFrameBudgetMs,
                kFrameBudgetMs);
    std::printf("%s: %.3f ms = %.2f%% of the budget; %s own work %.3f ms = %.2f%% (aim: under %g%%)%s\n", frame,
                candidateMs, 100.0 * candidateMs / kFrameBudgetMs, work, candidateMs - emptyMs, ownShare, aim,
                ownShare < aim ? "" : "  MISSED");
    if (emptyMs > 0.0) {
        std::printf("%s / %s = %.2fx\n", candidate.c_str(), empty.c_str(), candidateMs / emptyMs);
    }
}

/// The `main` of a frame-budget benchmark: runs the benchmarks, then prints the candidate's share as above.
inline int RunFrameBudget(int argc, char** argv, const std::string& empty, const std::string& candidate,
                          const char* frame, const char* work, double aim = 1.0)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintFrameBudget(reporter, empty, candidate, frame, work, aim);
    return 0;
}

} // namespace bench
