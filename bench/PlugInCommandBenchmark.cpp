// The cost of a plug-in command next to a built-in one of the same shape, in the same run:
// a loop of 200,000 passes calling either StrLen (a Text and a Variable argument, one
// assignment) or the test plug-in's ProbeSupport (a Variable argument, one assignment through
// the SetVar callback). Each reports calls per second of the whole line, loop included; the
// difference between the two per call is what crossing into the plug-in costs: copying the
// arguments into memory the plug-in may read, the crash guard, and the callback.

#include "BuildFolders.h"
#include "bench/BenchmarkInterpreter.h"
#include "engine/PlugInHost.h"
#include "engine/PlugIns.h"
#include "package/Package.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long Passes = 200'000;

class NoWindow final : public tomelet::PlugInHost {
public:
    std::intptr_t windowHandle() const override { return 0; }
    std::vector<std::string> pageTitles() const override { return {}; }
    std::uint64_t objectWindowHandle(std::string_view) const override { return 0; }
    void showMessage(std::string_view text) override {
        throw std::runtime_error("plug-in message: " + std::string(text));
    }
    std::optional<std::intptr_t> renderPageImage(std::string_view) override { return {}; }
};

void runLoop(benchmark::State& state, const std::string& command, const char* expected) {
    tomelet::bench::BenchmarkInterpreter bench;
    tomelet::Package package;
    NoWindow window;
    tomelet::PlugIns plugIns(bench.interpreter, package, window);
    const std::string library = std::string(TOMELET_BINARY_DIR) + "/test-plugins/Probe.so";
    if (plugIns.LoadPlugIn(library, library) != tomelet::PlugInLoadCode::Loaded) {
        state.SkipWithError("the test plug-in did not load");
        return;
    }
    const std::string script =
        "Loop \"1\" \"" + std::to_string(Passes) + "\" \"[i]\"\r\n" + command + "\r\nEndLoop\r\n";
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.interpreter.RunScript(script, 0, 52, {});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["calls_per_second"] = double(Passes) / seconds;
        state.counters["ns_per_call"] = seconds * 1e9 / double(Passes);
    }
    if (bench.variables.LookupVariable("v") != expected)
        state.SkipWithError("the command did not assign its variable");
}

void BM_BuiltInCommand(benchmark::State& state) {
    runLoop(state, "StrLen \"abc\" \"[v]\"", "3");
}

void BM_PlugInCommand(benchmark::State& state) {
    runLoop(state, "ProbeSupport \"[v]\"", "(no support file)");
}

} // namespace

BENCHMARK(BM_BuiltInCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlugInCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
