// What every benchmark program does around its own cases: the platform it
// draws on, Google Benchmark's table, and the timing of the closing figures it
// prints, so that every program measures those figures the same way.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Widgets are laid out and painted offscreen unless the caller chose a platform.
inline void preferOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Google Benchmark's table of the registered cases, read from its own
// command-line flags (--benchmark_filter and the like).
inline void runRegisteredBenchmarks(int &argc, char **argv)
{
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
