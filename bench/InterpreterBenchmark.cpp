// Script lines per second of the interpreter on a loop of SetVar, Math and If lines, pumping
// the headless message queue between lines as a publication's scripts do, next to the same
// loop in bash, Tcl and Python run as child processes. Tcl and Python run it both at the top
// level of a plain script and inside a procedure or function, where they compile variables to
// local slots: the top-level rates are the ones a script language of our kind compares with.
// Two more loops have their Tcl and Python twins: one that builds and searches texts, and one
// that calls a subroutine with a local and a result. Our loops spend lines on EndIf and EndLoop
// where the others spend none, so the rates to compare are the passes per processor second.
// The call loop is counted once more as whole processes, start-up included: tomelet-script on
// a publication text against python3 on its script.

#include "BuildFolders.h"
#include "bench/BenchmarkInterpreter.h"
#include "bench/ChildProcess.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Debian's own CPython, which a Debian machine runs: a python3 earlier on the path (a version
// manager's shim in front of its own build) adds a start-up and may be a slower build.
constexpr const char* DebianPython = "/usr/bin/python3";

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

void reportRate(benchmark::State& state, long iterations, double wallSeconds, double cpuSeconds,
                double linesPerPass = tomelet::bench::LoopLinesPerIteration) {
    const double lines = linesPerPass * double(iterations);
    state.SetIterationTime(wallSeconds);
    state.counters["lines_per_second"] = lines / wallSeconds;
    state.counters["lines_per_cpu_second"] = lines / cpuSeconds;
    state.counters["passes_per_cpu_second"] = double(iterations) / cpuSeconds;
}

// Runs `script` once per benchmark iteration in a fresh interpreter whose subroutine script is
// `subroutines`; `check` answers the error to skip with, or nothing when the result is right.
template <typename Check>
void runOurs(benchmark::State& state, const std::string& script, const std::string& subroutines,
             long iterations, double linesPerPass, Check check) {
    tomelet::bench::BenchmarkInterpreter bench;
    bench.host.subroutines = subroutines;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        bench.interpreter.RunScript(script, 0, 52, {});
        reportRate(state, iterations, std::chrono::duration<double>(Clock::now() - start).count(),
                   threadCpuSeconds() - cpuStart, linesPerPass);
    }
    if (const std::string error = check(bench.variables); !error.empty())
        state.SkipWithError(error.c_str());
}

void BM_TomeletScript(benchmark::State& state) {
    runOurs(state, tomelet::bench::countingLoop(Iterations), {}, Iterations,
            tomelet::bench::LoopLinesPerIteration, [](const tomelet::VariableStore& variables) {
                return variables.LookupVariable("odd") == std::to_string(Iterations / 2) &&
                               variables.LookupVariable("n") == std::to_string(Iterations)
                           ? std::string()
                           : std::string("the loop computed a wrong result");
            });
}

void childBenchmark(benchmark::State& state, const std::string& interpreter,
                    const std::string& fileName, const std::string& program, long iterations,
                    std::string expected = {},
                    double linesPerPass = tomelet::bench::LoopLinesPerIteration) {
    const tomelet::bench::BenchmarkFolder folder;
    const std::string commandLine =
        interpreter + " " + tomelet::bench::quoted(folder.write(fileName, program));
    if (expected.empty())
        expected = std::to_string(iterations) + " " + std::to_string(iterations / 2) + "\n";
    for (auto _ : state) {
        const tomelet::bench::ChildRun run = tomelet::bench::runChild(commandLine);
        if (run.status != 0 || run.output != expected) {
            state.SkipWithError(("unexpected output: " + run.outcome()).c_str());
            return;
        }
        reportRate(state, iterations, run.seconds, run.cpuSeconds, linesPerPass);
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
    childBenchmark(state, DebianPython, "loop.py", pythonLoop(""), Iterations);
}

// Inside a function Python keeps them in fast local slots.
void BM_PythonInFunction(benchmark::State& state) {
    childBenchmark(state, DebianPython, "loop.py",
                   "def main():\n" + pythonLoop("    ") + "\nmain()\n", Iterations);
}

// ---- The string loop: a text built from variables, measured, cut, replaced in and searched ----

constexpr long StringIterations = 200'000;
// Loop, SetVar, StrLen, SubStr, StrReplace, SearchStr and EndLoop.
constexpr double StringLinesPerPass = 7;

// About a kilobyte of plain words (nothing any of the languages reads as markup), with a
// needle now and then.
std::string kilobyteText() {
    std::string text;
    while (text.size() < 1000)
        text +=
            text.size() % 300 < 60 ? "the quick brown fox finds a needle " : "over the lazy dog ";
    return text;
}

struct StringLoopResult {
    std::size_t length;
    std::string part;
    std::size_t position;

    std::string line() const {
        return std::to_string(length) + " " + part + " " + std::to_string(position) + "\n";
    }
};

// What the last pass leaves, worked out here.
StringLoopResult expectedStringLoop() {
    const std::string built = "item " + std::to_string(StringIterations) + " of " + kilobyteText();
    std::string replaced = kilobyteText();
    for (std::size_t at = replaced.find("needle"); at != std::string::npos;
         at = replaced.find("needle", at + 3))
        replaced.replace(at, 6, "pin");
    return {built.size(), built.substr(5, 3), replaced.find("pin") + 1};
}

void BM_TomeletStrings(benchmark::State& state) {
    const std::string script =
        "SetVar \"[big]\" \"" + kilobyteText() +
        "\"\r\n"
        "Loop \"1\" \"" +
        std::to_string(StringIterations) +
        "\" \"[i]\"\r\n"
        "  SetVar \"[s]\" \"item [i] of [big]\"\r\n"
        "  StrLen \"[s]\" \"[len]\"\r\n"
        "  SubStr \"[s]\" \"6\" \"3\" \"[part]\"\r\n"
        "  StrReplace \"[big]\" \"needle\" \"pin\" \"[t]\" \"CaseSensitive\"\r\n"
        "  SearchStr \"pin\" \"[t]\" \"[p]\" \"CaseSensitive\"\r\n"
        "EndLoop\r\n";
    runOurs(state, script, {}, StringIterations, StringLinesPerPass,
            [](const tomelet::VariableStore& variables) {
                const StringLoopResult got{std::stoul(variables.LookupVariable("len")),
                                           variables.LookupVariable("part"),
                                           std::stoul(variables.LookupVariable("p"))};
                return got.line() == expectedStringLoop().line()
                           ? std::string()
                           : "the string loop computed " + got.line();
            });
}

void BM_TclStrings(benchmark::State& state) {
    const std::string program = "set big \"" + kilobyteText() +
                                "\"\nfor {set i 1} {$i <= " + std::to_string(StringIterations) +
                                "} {incr i} {\n"
                                "  set s \"item $i of $big\"\n"
                                "  set len [string length $s]\n"
                                "  set part [string range $s 5 7]\n"
                                "  set t [string map {needle pin} $big]\n"
                                "  set p [expr {[string first pin $t] + 1}]\n"
                                "}\n"
                                "puts \"$len $part $p\"\n";
    childBenchmark(state, "tclsh", "strings.tcl", program, StringIterations,
                   expectedStringLoop().line(), StringLinesPerPass);
}

void BM_PythonStrings(benchmark::State& state) {
    const std::string program = "big = \"" + kilobyteText() + "\"\nfor i in range(1, " +
                                std::to_string(StringIterations) +
                                " + 1):\n"
                                "    s = f\"item {i} of {big}\"\n"
                                "    length = len(s)\n"
                                "    part = s[5:8]\n"
                                "    t = big.replace(\"needle\", \"pin\")\n"
                                "    p = t.find(\"pin\") + 1\n"
                                "print(length, part, p)\n";
    childBenchmark(state, DebianPython, "strings.py", program, StringIterations,
                   expectedStringLoop().line(), StringLinesPerPass);
}

// ---- The call loop: a subroutine with a local variable that leaves a result ----

constexpr long CallIterations = 200'000;
// Loop, GoSub, SetVar and EndLoop in the caller; DefineVar, two SetVar and Return in the
// subroutine.
constexpr double CallLinesPerPass = 8;

// The sum of 2i + 1 over the passes, and the last result.
std::string expectedCallLoop(long long n = CallIterations) {
    return std::to_string(n * n + 2 * n) + " " + std::to_string(2 * n + 1) + "\n";
}

// The subroutine the call loop calls, and the loop, as script lines.
constexpr const char* TwiceSubroutine[] = {
    ":Twice", "DefineVar \"[x]\" \"Undefined\" \"\" \"Local\" \"\"", "SetVar \"[x]\" \"[i]*2\"",
    "SetVar \"[result]\" \"[x]+1\"", "Return"};

std::vector<std::string> callLoop(long iterations) {
    return {"SetVar \"[total]\" \"0\"", "Loop \"1\" \"" + std::to_string(iterations) + "\" \"[i]\"",
            "  GoSub \"Twice\"", "  SetVar \"[total]\" \"[total]+[result]\"", "EndLoop"};
}

template <typename Lines> std::string joined(const Lines& lines, std::string_view separator) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += separator;
    }
    return text;
}

void BM_TomeletCalls(benchmark::State& state) {
    runOurs(state, joined(callLoop(CallIterations), "\r\n"), joined(TwiceSubroutine, "\r\n"),
            CallIterations, CallLinesPerPass, [](const tomelet::VariableStore& variables) {
                const std::string got = variables.LookupVariable("total") + " " +
                                        variables.LookupVariable("result") + "\n";
                return got == expectedCallLoop() && variables.LookupVariable("x").empty()
                           ? std::string()
                           : "the call loop computed " + got;
            });
}

void BM_TclCalls(benchmark::State& state) {
    const std::string program = "proc twice {i} {\n"
                                "  set x [expr {$i * 2}]\n"
                                "  return [expr {$x + 1}]\n"
                                "}\n"
                                "set total 0\n"
                                "for {set i 1} {$i <= " +
                                std::to_string(CallIterations) +
                                "} {incr i} {\n"
                                "  set result [twice $i]\n"
                                "  set total [expr {$total + $result}]\n"
                                "}\n"
                                "puts \"$total $result\"\n";
    childBenchmark(state, "tclsh", "calls.tcl", program, CallIterations, expectedCallLoop(),
                   CallLinesPerPass);
}

std::string pythonCallLoop(long iterations) {
    return "def twice(i):\n"
           "    x = i * 2\n"
           "    return x + 1\n"
           "total = 0\n"
           "for i in range(1, " +
           std::to_string(iterations) +
           " + 1):\n"
           "    result = twice(i)\n"
           "    total = total + result\n"
           "print(total, result)\n";
}

void BM_PythonCalls(benchmark::State& state) {
    childBenchmark(state, DebianPython, "calls.py", pythonCallLoop(CallIterations), CallIterations,
                   expectedCallLoop(), CallLinesPerPass);
}

// ---- The call loop counted as whole processes: start-up, reading the script, the loop ----

constexpr long ProcessCallIterations = 1'000'000;

// tomelet-script runs the loop as a publication's start-up action, with the subroutine in the
// publication's subroutine script, and prints the result with AlertBox.
void BM_TomeletScriptCallsProcess(benchmark::State& state) {
    std::vector<std::string> loop = callLoop(ProcessCallIterations);
    loop.emplace_back("AlertBox \"calls\" \"[total] [result]\"");
    std::string startup = joined(loop, "\xB6");
    std::string subroutines = joined(TwiceSubroutine, "\xB6");
    startup.pop_back();
    subroutines.pop_back();
    const std::string publication =
        "TITLE=Calls\r\nSTARTUPACTION=" + startup + "\r\nSUBROUTINEACTION=" + subroutines + "\r\n";
    const std::string program = tomelet::bench::quoted(std::filesystem::path(TOMELET_BINARY_DIR) /
                                                       "bin" / "tomelet-script");
    childBenchmark(state, "exec " + program, "calls.pub", publication, ProcessCallIterations,
                   "calls: " + expectedCallLoop(ProcessCallIterations), CallLinesPerPass);
}

void BM_PythonCallsProcess(benchmark::State& state) {
    childBenchmark(state, std::string("exec ") + DebianPython, "calls.py",
                   pythonCallLoop(ProcessCallIterations), ProcessCallIterations,
                   expectedCallLoop(ProcessCallIterations), CallLinesPerPass);
}

} // namespace

BENCHMARK(BM_TomeletScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclTopLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclInProc)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonTopLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonInFunction)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bash)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TomeletStrings)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclStrings)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonStrings)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TomeletCalls)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclCalls)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCalls)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TomeletScriptCallsProcess)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonCallsProcess)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
