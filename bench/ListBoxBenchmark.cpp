// A list box filled by a script, next to Qt's own list filled from C++, on Qt's offscreen
// platform, in the same run.
// - BM_ListBoxAddItemScript: 100,000 ListBoxAddItem lines through the interpreter into a list
//   box bound to a variable, with the real message pump between lines (the page stays
//   responsive while the list fills); reported as items per second.
// - BM_ScriptLoopAlone: the same loop setting a variable instead, for the interpreter's and
//   the pump's own share.
// - BM_QListWidgetAddItem: the anchor, a plain QListWidget on a shown window getting 100,000
//   addItem calls from a C++ loop, then painted once.

#include "bench/StartedWindow.h"

#include <QListWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

constexpr int Items = 100000;

std::string publication() {
    return tomelet::bench::withCrLf(
        "TITLE=Lists\nSCREENWIDTH=800\nSCREENHEIGHT=600\nNEWPAGE=Long list\n"
        "OBJECTTYPE=10\nNAME=List\nX=10\nY=10\nW=300\nH=500\nVARNAME=Picked\n"
        "OBJACTION=SetVar \"[Changes]\" \"[Changes]x\"\n");
}

// `line` once for each item, [Index] counting.
std::string loopScript(const std::string& line) {
    return "Loop \"1\" \"" + std::to_string(Items) + "\" \"[Index]\"\r\n" + line +
           "\r\nEndLoop\r\n";
}

template <typename Clock = std::chrono::steady_clock>
double secondsSince(typename Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ListBoxAddItemScript(benchmark::State& state) {
    tomelet::bench::StartedWindow started(publication());
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const std::string script = loopScript("ListBoxAddItem \"List\" \"\" \"Item number [Index]\"");
    for (auto _ : state) {
        started.scripting->interpreter().RunScript("ListBoxDeleteItem \"List\" \"ALL\"", 0, 0,
                                                   "Benchmark");
        const auto start = std::chrono::steady_clock::now();
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
        QCoreApplication::processEvents();
        state.SetIterationTime(secondsSince(start));
        started.scripting->interpreter().RunScript("ListBoxSize \"List\" \"[Count]\"", 0, 0,
                                                   "Benchmark");
        if (started.variables.LookupVariable("Count") != std::to_string(Items)) {
            state.SkipWithError("the list did not receive every item");
            return;
        }
    }
    state.counters["items/s"] =
        benchmark::Counter(double(state.iterations()) * Items, benchmark::Counter::kIsRate);
}

// What the same loop costs with the message pump but without a list: the interpreter's share.
void BM_ScriptLoopAlone(benchmark::State& state) {
    tomelet::bench::StartedWindow started(publication());
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const std::string script = loopScript("SetVar \"[Last]\" \"Item number [Index]\"");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(state.iterations()) * Items, benchmark::Counter::kIsRate);
}

void BM_QListWidgetAddItem(benchmark::State& state) {
    QListWidget list;
    list.resize(300, 500);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.clear();
        const auto start = std::chrono::steady_clock::now();
        for (int index = 1; index <= Items; ++index)
            list.addItem(QStringLiteral("Item number %1").arg(index));
        QCoreApplication::processEvents();
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["items/s"] =
        benchmark::Counter(double(state.iterations()) * Items, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ListBoxAddItemScript)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptLoopAlone)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListWidgetAddItem)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
