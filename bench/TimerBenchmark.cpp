// 100 timer objects of 10 ms on one page of the publication window on Qt's offscreen platform,
// next to 100 plain QTimers of 10 ms.
// - BM_TimerObjects: each timer runs a one-line script at every tick (SetVar of a variable).
// - BM_QTimers, the anchor: each QTimer's slot sets a value in the variable store, the same
//   work without the script.
// Each runs for a few seconds after it has started; the counters are the process's processor
// time as a share of one core over that time (target for the timer objects: under 20 %) and the
// ticks per second, which shows the timers really ran (10000 at most).

#include "bench/ProcessorShare.h"
#include "bench/StartedWindow.h"

#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int TimerCount = 100;
constexpr int IntervalMilliseconds = 10;
constexpr int RunMilliseconds = 4000;

std::string hundredTimers() {
    std::string text = "TITLE=Timers\nSCREENWIDTH=800\nSCREENHEIGHT=600\nNEWPAGE=Clock\n";
    for (int index = 0; index < TimerCount; ++index)
        text += "OBJECTTYPE=15\nNAME=Timer" + std::to_string(index) +
                "\nX=0\nY=0\nINTERVAL=" + std::to_string(IntervalMilliseconds) +
                "\nOBJACTION=SetVar \"[Tick]\" \"" + std::to_string(index) + "\"\n";
    return text;
}

// Counts the assignments of [Tick].
class TickCounter {
public:
    explicit TickCounter(tomelet::VariableStore& variables)
        : variables_(variables),
          subscription_(variables.subscribe([this](std::string_view name, auto) {
              if (name == "[TICK]") ++ticks;
          })) {}
    ~TickCounter() { variables_.unsubscribe(subscription_); }

    long ticks = 0;

private:
    tomelet::VariableStore& variables_;
    const int subscription_;
};

void measureTicks(benchmark::State& state, const TickCounter& counter) {
    const long ticksBefore = counter.ticks;
    const tomelet::bench::ProcessorShare share = tomelet::bench::runEventLoopFor(RunMilliseconds);
    state.counters["cpu %"] = share.percent;
    state.counters["ticks/s"] = double(counter.ticks - ticksBefore) / share.seconds;
    if (counter.ticks == ticksBefore) state.SkipWithError("no timer ticked");
}

void BM_TimerObjects(benchmark::State& state) {
    tomelet::bench::StartedWindow started(tomelet::bench::withCrLf(hundredTimers()));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const TickCounter counter(started.variables);
    tomelet::bench::processUntil([&counter] { return counter.ticks > TimerCount; });
    for (auto _ : state)
        measureTicks(state, counter);
}

void BM_QTimers(benchmark::State& state) {
    tomelet::VariableStore variables;
    const TickCounter counter(variables);
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int index = 0; index < TimerCount; ++index) {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        const std::string value = std::to_string(index);
        QObject::connect(timer.get(), &QTimer::timeout,
                         [&variables, value] { variables.SetVariable("[Tick]", value); });
        timer->start(IntervalMilliseconds);
        timers.push_back(std::move(timer));
    }
    tomelet::bench::processUntil([&counter] { return counter.ticks > TimerCount; });
    for (auto _ : state)
        measureTicks(state, counter);
}

} // namespace

BENCHMARK(BM_TimerObjects)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTimers)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
