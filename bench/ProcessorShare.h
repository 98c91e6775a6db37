#pragma once

// The process's processor time while a real event loop runs: what the benchmarks of timers and
// animations measure, since their cost is spread over the loop's idle time.

#include "bench/ChildProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

namespace tomelet::bench {

inline double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `milliseconds`, sleeping between its timers as the player's does;
// gives the processor time used as a percentage of one core, and the wall time in seconds.
struct ProcessorShare {
    double percent = 0;
    double seconds = 0;
};

inline ProcessorShare runEventLoopFor(int milliseconds) {
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = double(elapsed.elapsed()) / 1000;
    return {100 * (processCpuSeconds() - cpuBefore) / wall, wall};
}

} // namespace tomelet::bench
