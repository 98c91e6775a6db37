// The interpreter's counting loop on the player's Qt event loop (offscreen, a window shown):
// the pump asked at its pace (after) next to the same pump asked before every line (before),
// and the loop on the headless pump that keeps a count, in the same run. Passes per processor
// second, as InterpreterBenchmark counts them.

#include "bench/BenchmarkInterpreter.h"
#include "bench/OffscreenBenchmark.h"
#include "platform/qt/QtMessagePump.h"

#include <QWidget>
#include <ctime>

namespace {

using namespace tomelet;

constexpr long Iterations = 200'000;

double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The Qt pump as every pump without a count was asked before: on every line.
class EveryLinePump final : public MessagePump {
public:
    void processPendingMessages() override { pump_.processPendingMessages(); }
    bool handleOneMessage() override { return pump_.handleOneMessage(); }
    bool escapeKeyWaiting() const override { return pump_.escapeKeyWaiting(); }
    void handleEscapeKey() override { pump_.handleEscapeKey(); }
    void discardPendingInput() override { pump_.discardPendingInput(); }
    void waitUntil(Clock::time_point deadline, const std::function<bool()>& stop) override {
        pump_.waitUntil(deadline, stop);
    }
    bool terminated() const override { return pump_.terminated(); }

private:
    QtMessagePump pump_;
};

void runLoop(benchmark::State& state, MessagePump& pump) {
    QWidget window;
    window.resize(640, 480);
    window.show();
    bench::processUntil([&window] { return window.isVisible(); });
    VariableStore variables;
    CommandRegistry registry;
    bindControlFlowCommands(registry);
    bindMathCommands(registry);
    bindCoreCommands(registry);
    bench::QuietHost host;
    Interpreter interpreter{variables, registry, pump, host};
    const std::string script = bench::countingLoop(Iterations);
    for (auto _ : state) {
        const double cpuStart = threadCpuSeconds();
        interpreter.RunScript(script, 0, 52, {});
        const double cpuSeconds = threadCpuSeconds() - cpuStart;
        state.SetIterationTime(cpuSeconds);
        state.counters["passes_per_cpu_second"] = double(Iterations) / cpuSeconds;
    }
    if (variables.LookupVariable("n") != std::to_string(Iterations))
        state.SkipWithError("the loop computed a wrong result");
}

void BM_QtPumpEveryLine(benchmark::State& state) {
    EveryLinePump pump;
    runLoop(state, pump);
}

void BM_QtPumpPaced(benchmark::State& state) {
    QtMessagePump pump;
    runLoop(state, pump);
}

void BM_HeadlessPump(benchmark::State& state) {
    HeadlessMessagePump pump;
    runLoop(state, pump);
}

} // namespace

BENCHMARK(BM_QtPumpEveryLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPumpPaced)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessPump)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
