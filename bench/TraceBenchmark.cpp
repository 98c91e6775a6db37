// The author's trace and what it costs: script lines per second of a loop run with no trace
// ever set, with the trace off again (set, then taken away: the state a player without
// --trace is in at every hook), and with the trace on, writing every line to a file.

#include "bench/BenchmarkInterpreter.h"
#include "bench/ChildProcess.h"
#include "engine/ScriptTrace.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long Iterations = 300'000;
// Each traced line is written and flushed: a tenth of the loop gives the rate.
constexpr long TracedIterations = 30'000;

enum class Trace { Never, Off, On };

void runLoop(benchmark::State& state, Trace trace, long iterations) {
    const tomelet::bench::BenchmarkFolder folder;
    tomelet::bench::BenchmarkInterpreter bench;
    std::unique_ptr<tomelet::ScriptTrace> observer;
    if (trace != Trace::Never) {
        std::string error;
        observer = tomelet::ScriptTrace::open((folder.path() / "trace.txt").string(), error);
        if (!observer) {
            state.SkipWithError(error.c_str());
            return;
        }
        bench.interpreter.setObserver(observer.get());
        if (trace == Trace::Off) bench.interpreter.setObserver(nullptr);
    }
    const std::string script = tomelet::bench::countingLoop(iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.interpreter.RunScript(script, 0, 52, {});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["lines_per_second"] =
            tomelet::bench::LoopLinesPerIteration * double(iterations) / seconds;
    }
    bench.interpreter.setObserver(nullptr);
    if (bench.variables.LookupVariable("odd") != std::to_string(iterations / 2) ||
        bench.variables.LookupVariable("n") != std::to_string(iterations))
        state.SkipWithError("the loop computed a wrong result");
    if (trace == Trace::On && std::filesystem::file_size(folder.path() / "trace.txt") <
                                  std::uintmax_t(iterations) * 6 * 20)
        state.SkipWithError("the trace holds fewer lines than the loop ran");
}

void BM_NoTrace(benchmark::State& state) {
    runLoop(state, Trace::Never, Iterations);
}

void BM_TraceOff(benchmark::State& state) {
    runLoop(state, Trace::Off, Iterations);
}

void BM_TraceOn(benchmark::State& state) {
    runLoop(state, Trace::On, TracedIterations);
}

} // namespace

BENCHMARK(BM_NoTrace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceOff)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoTrace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceOff)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceOn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
