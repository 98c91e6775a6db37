// Speed of the expression languages: a typical Math formula, whole powers with huge exponents
// (which must not cost one multiplication per unit of the exponent), a long flat sum, and an
// IfEx expression with variables.
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/bin/FormulaBenchmark
//
// items_per_second is evaluations per second.
#include "engine/ArgumentPreparation.h"
#include "engine/ConditionExpression.h"
#include "engine/Formula.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"

#include <benchmark/benchmark.h>
#include <string>

namespace tomelet {
namespace {

void EvaluateTypicalFormula(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateFormula("(12.50*3 + 4.75) * 1.19 - ROUND(2.5)", 2, true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EvaluateTypicalFormula);

void EvaluateHugeWholePowers(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateFormula("1^2000000000", 0, false));
        benchmark::DoNotOptimize(EvaluateFormula("2^-2147483647", 0, false));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(EvaluateHugeWholePowers);

void EvaluateLongSum(benchmark::State& state) {
    std::string sum = "1";
    for (int count = 0; count < state.range(0); ++count)
        sum += "+1.5";
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateFormula(sum, -1, false));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sum.size()));
}
BENCHMARK(EvaluateLongSum)->Arg(1000)->Arg(100000);

class SilentRun : public ScriptRun {
public:
    void ReportError(int, std::string_view, long long) override {}
    std::uint8_t flags() const override { return 0; }
    std::string_view name() const override { return "Benchmark"; }
};

void EvaluateConditionWithVariables(benchmark::State& state) {
    VariableStore store;
    store.SetVariable("Count", "12");
    store.SetVariable("Name", "John Smith");
    store.SetVariable("Limit", "10");
    const ArgumentContext context{store};
    SilentRun run;
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateCondition(
            "[Count] > [Limit] AND ([Name] = [#34]john smith[#34] OR [Count]*2 >= 30)", context,
            run));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EvaluateConditionWithVariables);

} // namespace
} // namespace tomelet

BENCHMARK_MAIN();
