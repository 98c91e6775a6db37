// Peak memory of scripts the interpreter parses, each measured in a child process of its own
// next to its budget: many distinct scripts played one after the other, which the parse
// cache must not keep beyond its budget, and one very long script, whose parse must cost a
// small multiple of its text.
//
//   build/bin/ScriptMemoryBenchmark

#include "bench/BenchmarkInterpreter.h"
#include "engine/ActionEval.h"
#include "tests/support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

constexpr double MiB = 1024.0 * 1024.0;
// What a script running may cost beside the cache, per byte of its text: its parse (at most
// six), the variable holding it, the PlayAction argument and the benchmark's own copy.
constexpr double PerTextByte = 10;
// The interpreter with its registry and variables.
constexpr double Fixed = 2 * MiB;

// Letters around the numbers: SetVar would compute "1-2".
std::string valueOf(int script, int line) {
    return "s" + std::to_string(script) + "l" + std::to_string(line);
}

// Lines that each set one variable to a value of their own.
std::string settingScript(int script, int lineCount) {
    std::string text;
    for (int line = 1; line <= lineCount; ++line)
        text += "SetVar \"[a]\" \"" + valueOf(script, line) + "\"\r\n";
    return text;
}

// Plays each script through PlayAction, as a publication playing texts it builds does. Runs in
// the measuring child: a script that does not run to its last line ends the child, failing
// the measurement.
void playEach(int scriptCount, int lineCount) {
    tomelet::bench::BenchmarkInterpreter bench;
    tomelet::VariableStore& variables = bench.variables;
    tomelet::Interpreter& interpreter = bench.interpreter;
    for (int script = 1; script <= scriptCount; ++script) {
        variables.SetVariable("s", settingScript(script, lineCount));
        interpreter.RunScript("PlayAction \"[s]\"", 0, tomelet::PlayActionSource, {});
        if (variables.LookupVariable("a") != valueOf(script, lineCount)) ::_exit(1);
    }
}

// `work` measured in a child process, next to its budget.
template <typename Work>
void measure(benchmark::State& state, Work work, double budget, double textBytes) {
    const std::int64_t peakKib = tomelet::testing::peakGrowthKibInChild(work);
    if (peakKib < 0) {
        state.SkipWithError("the scripts did not run to their end");
        return;
    }
    const double peak = double(peakKib) * 1024;
    state.counters["peak_MiB"] = peak / MiB;
    state.counters["budget_MiB"] = budget / MiB;
    state.counters["text_MiB"] = textBytes / MiB;
    if (peak > budget) state.SkipWithError("the peak is over its budget");
}

// 200 distinct scripts of 20,000 lines: the cache keeps its budget, and only the script
// running is held beside it, in a few copies of its text and its parse.
void BM_ManyDistinctPlayedScripts(benchmark::State& state) {
    constexpr int ScriptCount = 200;
    constexpr int LineCount = 20'000;
    const double scriptBytes = double(settingScript(ScriptCount, LineCount).size());
    const double budget =
        double(tomelet::ParsedScriptCache::DefaultBudget) + PerTextByte * scriptBytes + Fixed;
    for (auto _ : state)
        measure(
            state, [] { playEach(ScriptCount, LineCount); }, budget, scriptBytes);
}

// One script of a million lines (25 MB), too large for the cache to keep.
void BM_MillionLinePlayedScript(benchmark::State& state) {
    constexpr int LineCount = 1'000'000;
    const double scriptBytes = double(settingScript(1, LineCount).size());
    const double budget = PerTextByte * scriptBytes + Fixed;
    for (auto _ : state)
        measure(
            state, [] { playEach(1, LineCount); }, budget, scriptBytes);
}

} // namespace

BENCHMARK(BM_ManyDistinctPlayedScripts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionLinePlayedScript)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
