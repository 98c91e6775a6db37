#pragma once

#include <string_view>

namespace tomelet {

// What the interpreter needs of the publication that runs it. The player implements it with
// its window and dialogs; the script runner implements it on the terminal.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The publication's subroutines: labels followed by their lines.
    virtual std::string_view subroutineScript() const = 0;
    // The error dialog, for a text given to [LastError] while error display is on.
    virtual void showError(std::string_view text) = 0;
    // The application's error display, for a failure that ended a run unexpectedly.
    virtual void showFailure(std::string_view message) = 0;
    // The Exit command's Yes/No question; true when the first button (Yes) is chosen.
    virtual bool askToExit(std::string_view title, std::string_view message) = 0;
    // A script asks to close the publication: the close query with the shut-down action,
    // then, when the close proceeds, the close itself, which stops every run.
    virtual void closeByScript() = 0;
    // Whether an Escape key press may close the publication (ALLOWESC, or a screen-saver
    // run mode): only then does a suspended script still look for it.
    virtual bool escapeMayClose() const = 0;
    // Every script line restarts the idle timer, so the idle action waits for a pause.
    virtual void restartIdleTimer() = 0;
    // The nesting input lock of the publication window.
    virtual void setInputEnabled(bool enabled) = 0;
    // DebugBreakPoint in a test run without a debugger: the dialog titled "BreakPoint". Only
    // a host that plays test runs shows it.
    virtual void showBreakPoint(std::string_view /*text*/) {}
    // The debugger holds the publication at an error or break point (true) and lets it go
    // again (false): what ticks on its own, timers above all, waits meanwhile.
    virtual void holdForDebugger(bool /*held*/) {}
};

} // namespace tomelet
