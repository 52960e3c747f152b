// What every benchmark program does around its own cases: the platform it
// draws on, Google Benchmark's table, and the timing of the closing figures it
// prints, so that every program measures those figures the same way.
#pragma once

#include "frame/text/IsoDates.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace bench {

// Widgets are laid out and painted offscreen unless the caller chose a
// platform; the local zone is read once, as the program does at start.
inline void preferOffscreenPlatform()
{
    isodates::pinLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

#ifndef VELMOR_BENCH_BUILD_TYPE
#define VELMOR_BENCH_BUILD_TYPE "unknown"
#endif

// Figures from an unoptimised build say nothing: every program prints how it
// was built before its figures.
inline void printBuildType()
{
#ifdef __OPTIMIZE__
    const char *optimised = "optimised";
#else
    const char *optimised = "NOT optimised";
#endif
    std::printf("build type: %s (%s)\n", VELMOR_BENCH_BUILD_TYPE, optimised);
}

// Google Benchmark's table of the registered cases, read from its own
// command-line flags (--benchmark_filter and the like).
inline void runRegisteredBenchmarks(int &argc, char **argv)
{
    printBuildType();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The median of `runs` runs of `work`, in milliseconds: a run slowed by
// another process moves it little.
template<typename F>
double medianMilliseconds(F &&work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of `runs` runs of `ours` and of `floor`, in milliseconds, run in
// turns: a burst of load from another process falls on both sides alike, so
// their ratio holds on a busy machine.
template<typename F, typename G>
std::pair<double, double> alternateMedians(F &&ours, G &&floor, int runs)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(medianMilliseconds(ours, 1));
        b.push_back(medianMilliseconds(floor, 1));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

// The mean of one run of `work` over `runs` runs, in microseconds, timed as
// one stretch: a single run is too short for the clock to read well.
template<typename F>
double meanMicroseconds(F &&work, int runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / runs;
}

} // namespace bench
