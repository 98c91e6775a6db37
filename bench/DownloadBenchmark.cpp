// Downloading 200 MB from a server on 127.0.0.1 with DownloadFile, next to the curl command
// line tool fetching the same URL in the same run (MB per second; target: ours within 1.2
// times curl's time), and how long the user interface waited at most between two turns of
// its message loop meanwhile (target: under 50 ms).

#include "bench/BenchmarkInterpreter.h"
#include "platform/qt/QtMessagePump.h"
#include "services/internet/InternetCommands.h"
#include "tests/services/internet/LoopbackServer.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>

// The process environment, handed to posix_spawn so that curl runs with this process's
// environment.
extern char** environ;

namespace {

using namespace tomelet;
using Clock = std::chrono::steady_clock;

// 200 MiB, that is 200 × 1,048,576 = 209,715,200 bytes, which the server is asked for through the
// query of url().
constexpr std::int64_t Size = 200LL << 20;

// The one Qt application, built on first use; argc and argv are static because the application
// object keeps using them after construction.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "DownloadBenchmark";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Started once and shared, so the curl run and the DownloadFile run fetch the same URL from the
// same server.
testing::LoopbackServer& server() {
    static testing::LoopbackServer running{{"http"}};
    return running;
}

std::string url() {
    return server().url("/large?size=" + std::to_string(Size));
}

struct DownloadScripts {
    DownloadScripts() {
        bindInternetCommands(registry, {interpreter,
                                        busy,
                                        [] { return std::string("bench"); },
                                        [] { return std::string("%s"); },
                                        [] { return std::string("Cancel"); },
                                        {},
                                        [] {
                                            // Posts an empty call to the application through the
                                            // queue, which wakes its event loop for one more turn.
                                            QMetaObject::invokeMethod(
                                                QCoreApplication::instance(), [] {},
                                                Qt::QueuedConnection);
                                        },
                                        {}});
    }

    // Declared first so the application exists before the pump and the interpreter are built.
    QCoreApplication& app = application();
    VariableStore variables;
    CommandRegistry registry;
    QtMessagePump pump;
    bench::QuietHost host;
    // Built after the four members it refers to; the constructor body binds the commands only
    // after every member, busy included, is constructed.
    Interpreter interpreter{variables, registry, pump, host};
    InternetBusy busy;
};

void countMegabytes(benchmark::State& state) {
    // With three iterations this is 3 × 209,715,200 = 629,145,600 bytes, which the library divides
    // by the manual time to give a rate.
    state.SetBytesProcessed(state.iterations() * Size);
}

void BM_DownloadFile200MB(benchmark::State& state) {
    DownloadScripts scripts;
    testing::TemporaryFolder folder;
    const std::string script = "DownloadFile \"" + url() + "\" \"" +
                               (folder / "ours.bin").string() + "\" \"HideProgress\"";
    // A timer that asks for every turn of the loop: the gaps between its ticks are the gaps
    // between the turns.
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    Clock::time_point lastTurn;
    Clock::duration longestGap{};
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    for (auto _ : state) {
        // Reset before each run so that the time between runs, while the timer is stopped, never
        // counts as a gap.
        lastTurn = Clock::now();
        turns.start();
        const auto start = Clock::now();
        scripts.interpreter.RunScript(script, 0, 0, "Bench");
        // The manual time covers only the script run, not the timer start and stop or the error
        // check.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        turns.stop();
        // A non-empty LastError after the run marks the benchmark as skipped with that text.
        const std::string error = scripts.variables.LookupVariable("LastError");
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    countMegabytes(state);
    state.counters["longest_pump_gap_ms"] =
        std::chrono::duration<double, std::milli>(longestGap).count();
}

void BM_CurlTool200MB(benchmark::State& state) {
    testing::TemporaryFolder folder;
    const std::string target = (folder / "curl.bin").string();
    const std::string address = url();
    const char* const argv[] = {"/usr/bin/curl", "-s",   "-f", "-o", target.c_str(),
                                address.c_str(), nullptr};
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = -1;
        // A non-zero return means curl never started, so the loop is left at once.
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv),
                          environ) != 0) {
            state.SkipWithError("curl could not be started");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // This time includes starting the curl process and waiting for it to exit.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // With -f, curl exits non-zero when the server answers with an error status, so a failed
        // fetch is reported here too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
    }
    countMegabytes(state);
}

BENCHMARK(BM_CurlTool200MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DownloadFile200MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
