#pragma once

#include "engine/ScriptObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tomelet/debugger.h>
#include <vector>

namespace tomelet {

class CommandRegistry;
class DynamicLibrary;

// The library a test run reports to: its entry points, called where the interpreter, the
// variables and the window say. A crash or an exception escaping the debugger switches the
// link off for the rest of the run, the player goes on.
class DebuggerLink final : public ScriptObserver {
public:
    // The name the library has in its folder.
    static constexpr const char* LibraryName = "TLDebug.so";

    struct StartInfo {
        std::intptr_t applicationWindow = 0;
        std::intptr_t publicationWindow = 0;
        std::uint8_t testRunMode = 0;
    };
    // Loads TLDebug.so from `nativeFolder` (the current folder is that folder meanwhile) and
    // starts it. Null, with the reason in `error`, when the library cannot be loaded, has no
    // Debug_Start or does not start. `registry` names the commands ListKeywords lists.
    static std::unique_ptr<DebuggerLink> start(const std::string& nativeFolder,
                                               const StartInfo& info,
                                               const CommandRegistry& registry, std::string& error);
    // Debug_Stop, then the library is unloaded.
    ~DebuggerLink() override;
    DebuggerLink(const DebuggerLink&) = delete;
    DebuggerLink& operator=(const DebuggerLink&) = delete;

    // Null texts are passed as null.
    void addAction(std::int32_t serial, const std::string* text, std::int32_t kind);
    void actionStart(std::int32_t serial, std::string_view name, std::int32_t objectType,
                     std::uint8_t actionSource);
    // The run's skipLines as the debugger left it.
    std::int32_t actionComplete(TomeletDebugRun run);
    // Null name and value for kind 3.
    void setVariable(std::int32_t kind, const std::string* name, const std::string* value,
                     bool local, char typeLetter);
    void message(std::int32_t code, std::intptr_t value);

    // Whether the calls still reach the debugger.
    bool active() const { return active_; }

    // ScriptObserver
    bool listening() const override { return active_; }
    void runStarted(const RunStart& start) override;
    std::int32_t linePassed(const TomeletDebugRun& run, std::string_view text,
                            PassedLine kind) override;
    void lastErrorSet(std::uint32_t runsAlive, std::string_view text) override;
    void variableChanged(VariableEvent event, std::string_view name, std::string_view value,
                         bool local, char typeLetter) override;
    bool answersErrors() const override { return true; }
    // The debugger's answer; "continue" when it cannot answer.
    std::int32_t errorReport(std::string_view script, std::string_view message,
                             std::string_view runName, bool breakpoint, std::int32_t line,
                             std::uint8_t actionSource) override;

private:
    DebuggerLink(std::unique_ptr<DynamicLibrary> library, const CommandRegistry& registry);
    template <typename Call> void call(const char* entry, Call&& work);

    std::unique_ptr<DynamicLibrary> library_;
    const CommandRegistry& registry_;
    bool active_ = true;
    TomeletDebugAddActionEntry addAction_ = nullptr;
    TomeletDebugActionStartEntry actionStart_ = nullptr;
    TomeletDebugActionCompleteEntry actionComplete_ = nullptr;
    TomeletDebugSetVarEntry setVar_ = nullptr;
    TomeletDebugMessageEntry message_ = nullptr;
    TomeletDebugErrorReportEntry errorReport_ = nullptr;
    TomeletDebugStopEntry stop_ = nullptr;
};

// The words ListKeywords gives: the block keywords, then every command name of `registry`,
// groups in order.
std::vector<std::string> debuggerKeywords(const CommandRegistry& registry);

} // namespace tomelet
