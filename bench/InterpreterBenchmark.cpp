// Script lines per second of the interpreter on a loop of SetVar, Math and If lines, pumping
// the headless message queue between lines as a publication's scripts do, next to the same
// loop in bash, Tcl and Python run as child processes. Tcl and Python run it both at the top
// level of a plain script and inside a procedure or function, where they compile variables to
// local slots: the top-level rates are the ones a script language of our kind compares with.

#include "bench/BenchmarkInterpreter.h"
#include "bench/ChildProcess.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long Iterations = 1'000'000;
// Bash needs about a hundred times longer per line; a tenth of the loop gives its rate.
constexpr long BashIterations = 100'000;

// On a shared machine the wall clock depends on what else runs; the processor time each
// side used gives a second rate that holds still.
double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void reportRate(benchmark::State& state, long iterations, double wallSeconds, double cpuSeconds) {
    const double lines = tomelet::bench::LoopLinesPerIteration * double(iterations);
    state.SetIterationTime(wallSeconds);
    state.counters["lines_per_second"] = lines / wallSeconds;
    state.counters["lines_per_cpu_second"] = lines / cpuSeconds;
}

void BM_TomeletScript(benchmark::State& state) {
    tomelet::bench::BenchmarkInterpreter bench;
    tomelet::VariableStore& variables = bench.variables;
    tomelet::Interpreter& interpreter = bench.interpreter;
    const std::string script = tomelet::bench::countingLoop(Iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        interpreter.RunScript(script, 0, 52, {});
        reportRate(state, Iterations, std::chrono::duration<double>(Clock::now() - start).count(),
                   threadCpuSeconds() - cpuStart);
    }
    if (variables.LookupVariable("odd") != std::to_string(Iterations / 2) ||
        variables.LookupVariable("n") != std::to_string(Iterations))
        state.SkipWithError("the loop computed a wrong result");
}

void childBenchmark(benchmark::State& state, const std::string& interpreter,
                    const std::string& fileName, const std::string& program, long iterations) {
    const tomelet::bench::BenchmarkFolder folder;
    const std::string commandLine =
        interpreter + " " + tomelet::bench::quoted(folder.write(fileName, program));
    const std::string expected =
        std::to_string(iterations) + " " + std::to_string(iterations / 2) + "\n";
    for (auto _ : state) {
        const tomelet::bench::ChildRun run = tomelet::bench::runChild(commandLine);
        if (run.status != 0 || run.output != expected) {
            state.SkipWithError(("unexpected output: " + run.outcome()).c_str());
            return;
        }
        reportRate(state, iterations, run.seconds, run.cpuSeconds);
    }
}

void BM_Bash(benchmark::State& state) {
    const std::string n = std::to_string(BashIterations);
    childBenchmark(state, "bash", "loop.sh",
                   "n=0\nodd=0\nfor ((i = 1; i <= " + n +
                       "; i++)); do\n  n=$((n + 1))\n  r=$((i % 2))\n"
                       "  if [ \"$r\" = 1 ]; then\n    odd=$((odd + 1))\n  fi\ndone\n"
                       "echo \"$n $odd\"\n",
                   BashIterations);
}

// The loop body as Tcl writes it, indented by `indent`.
std::string tclLoop(const std::string& indent) {
    const std::string n = std::to_string(Iterations);
    return indent + "set n 0\n" + indent + "set odd 0\n" + indent + "for {set i 1} {$i <= " + n +
           "} {incr i} {\n" + indent + "  set n [expr {$n + 1}]\n" + indent +
           "  set r [expr {$i % 2}]\n" + indent + "  if {$r == 1} {\n" + indent +
           "    set odd [expr {$odd + 1}]\n" + indent + "  }\n" + indent + "}\n" + indent +
           "puts \"$n $odd\"\n";
}

// At the top level of the script Tcl reaches its variables by name, as a plain script does.
void BM_TclTopLevel(benchmark::State& state) {
    childBenchmark(state, "tclsh", "loop.tcl", tclLoop(""), Iterations);
}

// Inside a procedure Tcl compiles the variables to local slots, as it would in any real one.
void BM_TclInProc(benchmark::State& state) {
    childBenchmark(state, "tclsh", "loop.tcl", "proc main {} {\n" + tclLoop("  ") + "}\nmain\n",
                   Iterations);
}

// The loop body as Python writes it, indented by `indent`.
std::string pythonLoop(const std::string& indent) {
    const std::string n = std::to_string(Iterations);
    return indent + "n = 0\n" + indent + "odd = 0\n" + indent + "for i in range(1, " + n +
           " + 1):\n" + indent + "    n = n + 1\n" + indent + "    r = i % 2\n" + indent +
           "    if r == 1:\n" + indent + "        odd = odd + 1\n" + indent + "print(n, odd)\n";
}

// At the top level Python keeps the variables in the module's dictionary.
void BM_PythonTopLevel(benchmark::State& state) {
    childBenchmark(state, "python3", "loop.py", pythonLoop(""), Iterations);
}

// Inside a function Python keeps them in fast local slots.
void BM_PythonInFunction(benchmark::State& state) {
    childBenchmark(state, "python3", "loop.py", "def main():\n" + pythonLoop("    ") + "\nmain()\n",
                   Iterations);
}

} // namespace

BENCHMARK(BM_TomeletScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclTopLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclInProc)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonTopLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonInFunction)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bash)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
