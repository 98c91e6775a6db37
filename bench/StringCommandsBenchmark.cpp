// Speed of StrReplace and of the StrRegex commands on a 1 MB text, through the commands' handlers.
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/bin/StringCommandsBenchmark
//
// items_per_second is commands carried out per second; bytes_per_second is text replaced.
#include "commands/RegexCommands.h"
#include "commands/TextCommands.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"

#include <benchmark/benchmark.h>
#include <initializer_list>
#include <string>

namespace tomelet {
namespace {

class BenchmarkRun : public ScriptRun {
public:
    void ReportError(int, std::string_view, long long) override {}
    std::uint8_t flags() const override { return 0; }
    std::string_view name() const override { return "Benchmark"; }
};

// About 1 MB of words in lines, with accented letters and both cases of the searched word.
std::string megabyteText() {
    const std::string line = "The Teapot stands by the teapot; caf\xE9 au lait 12.50 EUR\r\n";
    std::string text;
    while (text.size() < 1024 * 1024)
        text += line;
    return text;
}

// `textArgument` (1-based) is the argument holding the text that is replaced.
void runHandler(benchmark::State& state, const char* command, const CommandHandler& handler,
                int textArgument, std::initializer_list<std::string> values) {
    const CommandRegistry registry;
    const ActionRec& record = *registry.FindAction(command).action;
    VariableStore variables;
    BenchmarkRun run;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ScriptArguments arguments;
        for (const std::string& value : values)
            arguments.values[arguments.count++] = value;
        bytes += arguments.values[textArgument - 1].size();
        std::array<bool, MaximumArgumentCount> literal{};
        CommandCall call{record, arguments, literal, run, variables, nullptr};
        handler(call);
        benchmark::DoNotOptimize(variables.LookupVariable("result").size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void StrReplaceIgnoringCase(benchmark::State& state) {
    runHandler(state, "StrReplace", strReplaceCommand, 1,
               {megabyteText(), "teapot", "kettle", "[result]", ""});
}
BENCHMARK(StrReplaceIgnoringCase)->Unit(benchmark::kMillisecond);

void StrReplaceCaseSensitive(benchmark::State& state) {
    runHandler(state, "StrReplace", strReplaceCommand, 1,
               {megabyteText(), "teapot", "kettle", "[result]", "CaseSensitive"});
}
BENCHMARK(StrReplaceCaseSensitive)->Unit(benchmark::kMillisecond);

void StrRegexReplaceLiteral(benchmark::State& state) {
    runHandler(state, "StrRegexReplace", strRegexReplaceCommand, 2,
               {"(?i)tea(pot)", megabyteText(), "kettle", "", "[result]"});
}
BENCHMARK(StrRegexReplaceLiteral)->Unit(benchmark::kMillisecond);

void StrRegexReplaceTemplate(benchmark::State& state) {
    runHandler(state, "StrRegexReplace", strRegexReplaceCommand, 2,
               {"(\\d+)\\.(\\d+)", megabyteText(), "$2,$1", "True", "[result]"});
}
BENCHMARK(StrRegexReplaceTemplate)->Unit(benchmark::kMillisecond);

// Some 190,000 matches in one text: each match must cost the same wherever it lies.
void StrRegexListEveryWord(benchmark::State& state) {
    runHandler(state, "StrRegexList", strRegexListCommand, 2,
               {"\\w+", megabyteText(), ",", "[result]"});
}
BENCHMARK(StrRegexListEveryWord)->Unit(benchmark::kMillisecond);

void StrRegexSplitAtEveryBlank(benchmark::State& state) {
    runHandler(state, "StrRegexSplit", strRegexSplitCommand, 2,
               {"\\s+", megabyteText(), "|", "[result]"});
}
BENCHMARK(StrRegexSplitAtEveryBlank)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tomelet

BENCHMARK_MAIN();
