#pragma once

// What the benchmarks that build the publication window share: Qt's offscreen platform and
// waiting for the window's own events.

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

namespace tomelet::bench {

// Lets the window's events run until `done` holds, for at most five seconds.
inline bool processUntil(const std::function<bool()>& done) {
    constexpr int WaitMilliseconds = 5000;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < WaitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The benchmark program's main: the registered benchmarks on the offscreen platform.
inline int runOffscreenBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tomelet::bench
