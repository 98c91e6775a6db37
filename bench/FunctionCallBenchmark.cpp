// Calling function files next to their anchor, GoSub, in the same run: 10,000 Calls of a
// one-line function in the action language, 10,000 of a one-line JavaScript function, and
// 10,000 GoSubs of a one-line subroutine. Each reports calls per second of the whole loop
// line, loop included. A Call prepares its arguments by the parameters' kinds and runs the
// body as a run of its own, as GoSub runs the subroutine; the JavaScript function also crosses
// into the script engine and back through tlSetVar.

#include "bench/BenchmarkInterpreter.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long Calls = 10'000;

struct Functions {
    Functions() {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "double.fn")
            << "{Tomelet Function}\r\nParam=[N]|Number\r\nParam=[Out]|Variable\r\n{End}\r\n"
               "SetVar \"[Out]\" \"[N]*2\"\r\n";
        std::ofstream(folder / "double.js")
            << "{Tomelet Function}\r\nLanguage=JavaScript\r\nParam=[N]|Number\r\n"
               "Param=[Out]|Variable\r\n{End}\r\ntlSetVar(\"[Out]\", [N] * 2);\r\n";
    }
    ~Functions() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tomelet-function-benchmark";
};

void runLoop(benchmark::State& state, const std::string& line) {
    static const Functions functions;
    tomelet::bench::BenchmarkInterpreter bench;
    bench.host.subroutines = ":Double\r\nSetVar \"[v]\" \"[i]*2\"\r\nReturn\r\n";
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(functions.folder);
    const std::string script =
        "Loop \"1\" \"" + std::to_string(Calls) + "\" \"[i]\"\r\n" + line + "\r\nEndLoop\r\n";
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.interpreter.RunScript(script, 0, 52, {});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["calls_per_second"] = double(Calls) / seconds;
    }
    std::filesystem::current_path(current);
    if (bench.variables.LookupVariable("v") != std::to_string(2 * Calls))
        state.SkipWithError("the call did not give its result");
}

void BM_GoSub(benchmark::State& state) {
    runLoop(state, "GoSub \"Double\"");
}

void BM_CallActionLanguageFunction(benchmark::State& state) {
    runLoop(state, "Call \"double.fn\" \"[i]\" \"[v]\"");
}

void BM_CallJavaScriptFunction(benchmark::State& state) {
    runLoop(state, "Call \"double.js\" \"[i]\" \"[v]\"");
}

} // namespace

BENCHMARK(BM_GoSub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CallActionLanguageFunction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CallJavaScriptFunction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
