// Opening and closing a custom window that holds a container of 50 objects, 100 times per
// iteration, next to a plain Qt window with 50 child widgets shown and deleted as often: the
// time per open and close (seconds with their unit prefix), and the resident memory after the 100th
// close against after the first (a leak shows as growth).
//   build/bin/CustomWindowBenchmark

#include "bench/StartedWindow.h"
#include "engine/CommandRegistry.h"
#include "tests/support/PeakMemory.h"
#include "windows/FloatingWindowList.h"

#include <QLabel>

namespace tomelet::bench {
namespace {

constexpr int Rounds = 100;
constexpr int ObjectCount = 50;

std::string paletteText() {
    std::string text = "TITLE=Bench\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"
                       "OBJECTTYPE=21\nNAME=Palette\nX=0\nY=0\nW=300\nH=260\nCONTAINERBEGIN\n";
    for (int index = 0; index < ObjectCount; ++index)
        text += "OBJECTTYPE=" + std::string(index % 2 ? "3" : "5") + "\nNAME=Item" +
                std::to_string(index) + "\nX=" + std::to_string(index % 10 * 30) +
                "\nY=" + std::to_string(index / 10 * 30) + "\nW=28\nH=28\nTEXT=B\n";
    return withCrLf(text + "CONTAINEREND\n");
}

void report(benchmark::State& state, std::int64_t afterFirst, std::int64_t afterLast) {
    state.counters["time per open+close"] = benchmark::Counter(
        double(state.iterations()) * Rounds,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["KiB growth after 100"] = double(afterLast - afterFirst);
}

void CustomWindowOpenClose(benchmark::State& state) {
    StartedWindow started(paletteText());
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    FloatingWindowList& windows = started.scripting->windowList();
    std::int64_t afterFirst = 0;
    std::int64_t afterLast = 0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            windows.CustomWindow("Palette", 10, 10, "Palette", "");
            QCoreApplication::processEvents();
            windows.closeByName("Palette");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (round == 0) afterFirst = testing::statusKib("VmRSS:");
        }
        afterLast = testing::statusKib("VmRSS:");
    }
    report(state, afterFirst, afterLast);
}
BENCHMARK(CustomWindowOpenClose)->Unit(benchmark::kMillisecond);

// The anchor: what Qt alone spends to show and delete a window of 50 child widgets.
void PlainWindowShowDelete(benchmark::State& state) {
    std::int64_t afterFirst = 0;
    std::int64_t afterLast = 0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            auto* window = new QWidget;
            window->resize(300, 260);
            for (int index = 0; index < ObjectCount; ++index) {
                auto* child = new QLabel(QStringLiteral("B"), window);
                child->setGeometry(index % 10 * 30, index / 10 * 30, 28, 28);
            }
            window->show();
            QCoreApplication::processEvents();
            delete window;
            if (round == 0) afterFirst = testing::statusKib("VmRSS:");
        }
        afterLast = testing::statusKib("VmRSS:");
    }
    report(state, afterFirst, afterLast);
}
BENCHMARK(PlainWindowShowDelete)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tomelet::bench

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
