#pragma once

#include "commands/CoreCommands.h"
#include "engine/ActionEval.h"
#include "engine/ControlFlowCommands.h"
#include "engine/MathCommands.h"
#include "engine/ScriptHost.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tomelet::bench {

// A host for benchmark runs: any error or failure ends the benchmark, so a wrong script is
// never timed as a right one.
class QuietHost final : public ScriptHost {
public:
    std::string_view subroutineScript() const override { return subroutines; }
    void showError(std::string_view text) override {
        throw std::runtime_error("script error: " + std::string(text));
    }
    void showFailure(std::string_view message) override {
        throw std::runtime_error("script failure: " + std::string(message));
    }
    bool askToExit(std::string_view, std::string_view) override { return false; }
    void closeByScript() override {}
    bool escapeMayClose() const override { return true; }
    void restartIdleTimer() override {}
    void setInputEnabled(bool) override {}

    std::string subroutines;
};

// Each pass of countingLoop runs Loop, SetVar, Math, If, EndIf and EndLoop, and every second
// pass one more SetVar: [n] ends as `iterations`, [odd] as half of them.
inline constexpr double LoopLinesPerIteration = 6.5;

inline std::string countingLoop(long iterations) {
    return "SetVar \"[n]\" \"0\"\r\n"
           "SetVar \"[odd]\" \"0\"\r\n"
           "Loop \"1\" \"" +
           std::to_string(iterations) +
           "\" \"[i]\"\r\n"
           "  SetVar \"[n]\" \"[n]+1\"\r\n"
           "  Math \"[i]&2\" \"0\" \"[r]\"\r\n"
           "  If \"[r]\" \"=\" \"1\"\r\n"
           "    SetVar \"[odd]\" \"[odd]+1\"\r\n"
           "  EndIf\r\n"
           "EndLoop\r\n";
}

// An interpreter with the control-flow, math and core commands, without a window.
struct BenchmarkInterpreter {
    BenchmarkInterpreter() {
        bindControlFlowCommands(registry);
        bindMathCommands(registry);
        bindCoreCommands(registry);
    }

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    QuietHost host;
    Interpreter interpreter{variables, registry, pump, host};
};

} // namespace tomelet::bench
