// Page objects in the publication window on Qt's offscreen platform, a page of 200 of them:
// rectangles, push buttons with captions, check boxes and patterned boxes.
// - BM_PageRepaint: one paint of the whole page with every object, as the window paints it;
//   reported as frames per second.
// - BM_ObjectCommands: a script of 10,000 ShowObject, HideObject and MoveObject calls through
//   the interpreter, with the real message pump between lines; reported as calls per second.

#include "bench/StartedWindow.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

constexpr int Objects = 200;
constexpr int CommandCalls = 10000;

std::string objectDefinition(int index) {
    static constexpr const char* Types[] = {"5", "3", "12", "5"};
    const int kind = index % 4;
    std::string text = "OBJECTTYPE=" + std::string(Types[kind]) + "\nNAME=Object" +
                       std::to_string(index) + "\nX=" + std::to_string(10 + (index % 20) * 39) +
                       "\nY=" + std::to_string(10 + (index / 20) * 58) +
                       "\nW=36\nH=52\nFILLCOLOR=" + std::to_string(0x203040 * (index % 5)) +
                       "\nLINEWIDTH=" + std::to_string(index % 3) + "\n";
    if (kind == 1 || kind == 2) text += "TEXT=Item " + std::to_string(index) + "\n";
    if (kind == 3) text += "FILLPATTERN=" + std::to_string(2 + index % 47) + "\n";
    return text;
}

std::string publication() {
    std::string text = "TITLE=Objects\nSCREENWIDTH=800\nSCREENHEIGHT=600\nNEWPAGE=Crowded\n";
    for (int index = 0; index < Objects; ++index)
        text += objectDefinition(index);
    return tomelet::bench::withCrLf(text);
}

// Each pass makes three calls; the objects come round in turn.
std::string commandScript() {
    return "Loop \"1\" \"" + std::to_string(CommandCalls / 3) +
           "\" \"[Pass]\"\r\n"
           "Math \"[Pass] & " +
           std::to_string(Objects) +
           "\" \"0\" \"[Which]\"\r\n"
           "HideObject \"Object[Which]\" \"\" \"0\"\r\n"
           "MoveObject \"Object[Which]\" \"[Which]\" \"300\"\r\n"
           "ShowObject \"Object[Which]\" \"\" \"0\"\r\n"
           "EndLoop\r\n";
}

void BM_PageRepaint(benchmark::State& state) {
    tomelet::bench::measurePageRepaint(state, publication());
}

void BM_ObjectCommands(benchmark::State& state) {
    tomelet::bench::StartedWindow started(publication());
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const std::string script = commandScript();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (started.variables.LookupVariable("LastError") != "") {
            state.SkipWithError(
                ("a command failed: " + started.variables.LookupVariable("LastError")).c_str());
            return;
        }
    }
    state.counters["calls/s"] = benchmark::Counter(
        double(state.iterations()) * (CommandCalls / 3) * 3, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PageRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectCommands)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
