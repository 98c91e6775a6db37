/*
 * Passes each observer event on to two observers, and asks each one whether it still listens
 * before every call, so a failed one drops out while the other keeps hearing. Only the first
 * decides anything: its answer to linePassed is the number of lines passed over, and error reports
 * go to it alone.
 */
#pragma once

#include "engine/ScriptObserver.h"

namespace tomelet {

// Two observers at once, a debugger and a trace: both hear everything; errors go to the
// first, which answers them, and the lines the first asks to pass over are passed over.
class ScriptObserverPair final : public ScriptObserver {
public:
    ScriptObserverPair(ScriptObserver& first, ScriptObserver& second)
        : first_(first), second_(second) {}

    bool listening() const override { return first_.listening() || second_.listening(); }
    void runStarted(const RunStart& start) override {
        if (first_.listening()) first_.runStarted(start);
        if (second_.listening()) second_.runStarted(start);
    }
    std::int32_t linePassed(const TomeletDebugRun& run, std::string_view text,
                            PassedLine kind) override {
        // When the first has stopped listening, no lines are passed over (0). The second is still
        // told of the line, but its answer is always dropped.
        const std::int32_t skip = first_.listening() ? first_.linePassed(run, text, kind) : 0;
        if (second_.listening()) second_.linePassed(run, text, kind);
        return skip;
    }
    void lastErrorSet(std::uint32_t runsAlive, std::string_view text) override {
        if (first_.listening()) first_.lastErrorSet(runsAlive, text);
        if (second_.listening()) second_.lastErrorSet(runsAlive, text);
    }
    void variableChanged(VariableEvent event, std::string_view name, std::string_view value,
                         bool local, char typeLetter) override {
        if (first_.listening()) first_.variableChanged(event, name, value, local, typeLetter);
        if (second_.listening()) second_.variableChanged(event, name, value, local, typeLetter);
    }
    // A first that no longer listens answers no errors, even while the second still listens.
    bool answersErrors() const override { return first_.listening() && first_.answersErrors(); }
    std::int32_t errorReport(std::string_view script, std::string_view message,
                             std::string_view runName, bool breakpoint, std::int32_t line,
                             std::uint8_t actionSource) override {
        // The second never hears of errors or break points, whether or not it listens.
        return first_.errorReport(script, message, runName, breakpoint, line, actionSource);
    }

private:
    // Both are held by reference, so both observers must outlive the pair.
    ScriptObserver& first_;
    ScriptObserver& second_;
};

} // namespace tomelet
