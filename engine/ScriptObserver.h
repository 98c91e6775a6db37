#pragma once

#include "engine/VariableStore.h"

#include <cstdint>
#include <string_view>
#include <tomelet/debugger.h>

namespace tomelet {

// A run as it starts.
struct RunStart {
    std::int32_t serial = 0;
    std::string_view name;
    int objectType = 0;
    std::uint8_t actionSource = 0;
    // No other run is alive: an event of its own begins.
    bool firstAlive = false;
    // False for a script that begins with DebugOff.
    bool announced = true;
};

// What a line was as it passed.
enum class PassedLine : std::int32_t { Skipped = 0, Executed = 1, CommentOrLabel = 3 };

// What hears the scripts as they run: the debugger of a test run, the author's trace. The
// interpreter holds at most one and tests the pointer at each place, so that a run with none
// pays nothing more.
class ScriptObserver {
public:
    virtual ~ScriptObserver() = default;

    // False once it hears no more (a debugger that failed): the interpreter then runs as
    // without it.
    virtual bool listening() const { return true; }
    virtual void runStarted(const RunStart& start) = 0;
    // After a line outside DebugOff; `run` names it. The answer: the lines to pass over
    // before the next one is read.
    virtual std::int32_t linePassed(const TomeletDebugRun& run, std::string_view text,
                                    PassedLine kind) = 0;
    // A non-empty text goes to [LastError]; `runsAlive` counts the runs on the stack.
    virtual void lastErrorSet(std::uint32_t runsAlive, std::string_view text) = 0;
    // A variable of the global or a local list; no name or value for Cleared.
    virtual void variableChanged(VariableEvent event, std::string_view name, std::string_view value,
                                 bool local, char typeLetter) = 0;

    // Whether errors and break points go to it, which then decides whether the run goes on.
    virtual bool answersErrors() const { return false; }
    // The answer as the debugger gives it (TOMELET_DEBUG_*).
    virtual std::int32_t errorReport(std::string_view /*script*/, std::string_view /*message*/,
                                     std::string_view /*runName*/, bool /*breakpoint*/,
                                     std::int32_t /*line*/, std::uint8_t /*actionSource*/) {
        return TOMELET_DEBUG_CONTINUE;
    }
};

} // namespace tomelet
