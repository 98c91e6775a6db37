// Starting other programs from scripts, next to the operating system's own calls in the same
// run: 100 `Run "/bin/true" "" "Wait"` against a posix_spawn + waitpid loop of /bin/true
// (milliseconds a run; target: ours at most 1.5 times the plain loop), and DOSCommand copying
// 10 MB through the shell's redirection against the same shell line spawned directly.

#include "bench/BenchmarkInterpreter.h"
#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "platform/qt/QtMessagePump.h"
#include "services/programs/ProgramCommands.h"
#include "services/programs/ProgramHost.h"
#include "services/programs/RunningPrograms.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// environ is passed to posix_spawn so each child inherits the benchmark's environment.
extern char** environ;

namespace {

using namespace tomelet;
using Clock = std::chrono::steady_clock;

// Each iteration starts this many programs, and countPerRun divides by it.
constexpr int Runs = 100;

// argc and argv are static because QCoreApplication keeps referring to them. A single application
// is made on the first call and shared by every ProgramScripts.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "ProgramRunBenchmark";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The interpreter with the program commands, on the Qt event loop the player runs.
struct ProgramScripts {
    // The last callback sets LastError and returns no host, so any command that asks for a page
    // ends with an error, and run() turns that into an exception.
    ProgramScripts() {
        bindControlFlowCommands(registry);
        bindCoreCommands(registry);
        bindProgramCommands(registry, {interpreter,
                                       programs,
                                       ProgramTable::builtIn(),
                                       {},
                                       "bench",
                                       [] { return std::string("cannot open"); },
                                       // No page here to run a program in.
                                       [](CommandCall& call, bool) -> std::shared_ptr<ProgramHost> {
                                           call.variables.SetLastError("There is no page here.");
                                           return nullptr;
                                       }});
    }
    // run() throws when LastError is set after the script, so the benchmark stops instead of
    // timing failed runs.
    void run(const std::string& script) {
        interpreter.RunScript(script, 0, 0, "Bench");
        if (!variables.LookupVariable("LastError").empty())
            throw std::runtime_error(variables.LookupVariable("LastError"));
    }

    // Before the pump, which needs the application.
    QCoreApplication& app = application();
    // Members are built in declaration order: the application first, then the pump, the
    // interpreter and programs, all of which the constructor body hands to bindProgramCommands.
    VariableStore variables;
    CommandRegistry registry;
    QtMessagePump pump;
    bench::QuietHost host;
    Interpreter interpreter{variables, registry, pump, host};
    RunningPrograms programs{variables};
};

// posix_spawn runs argv[0] as a path, with no search. Waiting for the child makes each run count
// until the program has exited.
void spawnAndWait(const char* const* argv) {
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        throw std::runtime_error("posix_spawn failed");
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Milliseconds a single run takes, from the iterations' manual times.
void countPerRun(benchmark::State& state, double seconds) {
    // For example, 0.5 s over 5 iterations gives 0.5 * 1000 / (5 * 100) = 1 ms per run.
    state.counters["ms_per_run"] = seconds * 1000 / double(state.iterations() * Runs);
}

void BM_RunWaitFromScript(benchmark::State& state) {
    ProgramScripts scripts;
    // The script is 100 waiting Run lines, built once outside the timed loop.
    std::string script;
    for (int run = 0; run < Runs; ++run)
        script += "Run \"/bin/true\" \"\" \"Wait\"\r\n";
    // This sums the manual times across iterations for countPerRun.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scripts.run(script);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    countPerRun(state, seconds);
}

// This is the same hundred runs of /bin/true per iteration, without the interpreter.
void BM_PosixSpawnWaitpid(benchmark::State& state) {
    const char* const argv[] = {"/bin/true", nullptr};
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int run = 0; run < Runs; ++run)
            spawnAndWait(argv);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    countPerRun(state, seconds);
}

// The file holds 100 * 1024 lines of 99 characters plus a newline, 10,240,000 bytes in all, and it
// is closed when the constructor returns.
struct TenMegabytes {
    TenMegabytes() {
        std::ofstream out(folder / "big.txt", std::ios::binary);
        const std::string line(99, 'x');
        for (int count = 0; count < 100 * 1024; ++count)
            out << line << '\n';
    }
    testing::TemporaryFolder folder;
};

void BM_DosCommandCopies10MB(benchmark::State& state) {
    // Being static, the file is written once however often the benchmark function is called. The
    // shell benchmark has its own static and so its own folder.
    static TenMegabytes data;
    ProgramScripts scripts;
    // The paths are single-quoted for the shell, and each iteration overwrites copy.txt.
    const std::string script = "DOSCommand \"type\" \"'" + (data.folder / "big.txt").string() +
                               "' > '" + (data.folder / "copy.txt").string() + "'\" \"Wait\"";
    for (auto _ : state) {
        const auto start = Clock::now();
        scripts.run(script);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_ShellCopies10MB(benchmark::State& state) {
    static TenMegabytes data;
    const std::string line = "cat '" + (data.folder / "big.txt").string() + "' > '" +
                             (data.folder / "plain.txt").string() + "'";
    // line outlives the loop, so the pointer from c_str() stays valid for every spawn.
    const char* const argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    for (auto _ : state) {
        const auto start = Clock::now();
        spawnAndWait(argv);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// Manual time counts only the measured span, and MinTime(2) keeps each benchmark running until two
// seconds of it have accumulated.
BENCHMARK(BM_RunWaitFromScript)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PosixSpawnWaitpid)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DosCommandCopies10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ShellCopies10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
