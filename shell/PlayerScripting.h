#pragma once

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptHost.h"
#include "engine/SystemVariableProviders.h"
#include "engine/SystemVariables.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtMessagePump.h"
#include "platform/qt/QtSystemInfo.h"
#include "services/internet/InternetBusy.h"
#include "services/mail/MailServerSetting.h"
#include "services/media/MediaPlayback.h"
#include "services/programs/RunningPrograms.h"
#include "shell/PlayerPlugIns.h"
#include "shell/WindowPointer.h"
#include "shell/WindowVariables.h"
#include "shell/WorkFormHost.h"
#include "windows/FloatingWindowList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {

class DebuggerLink;
class Package;
class ScriptObserverPair;
class ScriptTrace;
class TWorkForm;
class VariableStore;

// The interpreter as the publication window runs it: the registry with the commands bound
// so far, the Qt message pump, the system variables that read the publication, and the
// dialogs scripts ask for.
class PlayerScripting final : public ScriptHost, private PublicationProvider, private WorkFormHost {
public:
    PlayerScripting(TWorkForm& window, VariableStore& variables, Package& package,
                    std::string programFile, std::vector<std::string> parameters);
    ~PlayerScripting() override;
    PlayerScripting(const PlayerScripting&) = delete;
    PlayerScripting& operator=(const PlayerScripting&) = delete;

    // What the player around the scripting does once the window's publication has started
    // (its start page shows) and once the window has closed.
    struct PlayerEvents {
        std::function<void()> started;
        std::function<void()> closed;
    };
    void setPlayerEvents(PlayerEvents events) { playerEvents_ = std::move(events); }

    // Every run stops at its next line; waits end.
    void stop();
    // A test run that names a debugger folder reports to the debugger there from now on; so
    // does any publication given `nativeFolder` (tomelet --debug), which then plays as a test
    // run would (break points stop, [TLMode] is "D") with its own embedded files. The reason,
    // when the debugger cannot start.
    std::optional<std::string> startDebugger(const std::string& nativeFolder = {});
    // Every run, line and [LastError] change is written to `file` from now on (tomelet
    // --trace); the reason, when the file cannot be written.
    std::optional<std::string> startTrace(const std::string& file);
    // Another start of the publication handed over its command-line text: it becomes
    // [CommandLine]'s, and the subroutine CommandLine_OnChange, if there is one, is called
    // after the current message.
    void receiveCommandLine(const std::string& text);
    Interpreter& interpreter() { return interpreter_; }
    FloatingWindowList& windowList() { return *windowList_; }
    CommandRegistry& registry() { return registry_; }
    PlayerPlugIns& plugIns() { return plugIns_; }
    const CommandRegistry& registry() const { return registry_; }

    // ScriptHost
    std::string_view subroutineScript() const override;
    void showError(std::string_view text) override;
    void showFailure(std::string_view message) override;
    bool askToExit(std::string_view title, std::string_view message) override;
    void closeByScript() override;
    bool escapeMayClose() const override;
    void restartIdleTimer() override;
    void setInputEnabled(bool enabled) override;
    void showBreakPoint(std::string_view text) override;
    void holdForDebugger(bool held) override;

private:
    // What the playing publication's package says of test runs.
    void applyTestRun();
    // The commands that hold parts of the playing publication (its pages, settings and
    // texts): bound again whenever another publication takes its place.
    void bindPublicationCommands();
    // HelpTopic and F1: the publication's help file in the desktop's viewer.
    void showHelp();
    void bindPrograms();
    // Transfers and mail.
    void bindNetwork();
    void bindMedia();
    // The debugger, the trace, both or none hear the interpreter.
    void observeScripts();

    // WorkFormHost
    void runScript(std::string_view script, std::uint8_t flags, std::uint8_t source, int objectType,
                   std::string_view name) override;
    void runSubroutine(std::string_view label, std::uint8_t flags) override;
    void helpKey() override { showHelp(); }
    void started() override;
    void pageShown(int pageIndex) override;
    void plugInMessage(std::int32_t code, std::int32_t value) override;
    void windowOrderChanged(int order) override;
    void minimisedChanged(bool minimised) override;
    bool sendingMail() const override { return internetBusy_.mail; }
    void closeFloatingWindows() override;
    void stopMedia() override;
    void closed() override;
    void publicationReplaced() override;

    // PublicationProvider
    std::string pageTitle() const override;
    int pageIndex() const override;
    int pageListCount() const override;
    std::string author() const override;
    std::string version() const override;
    char kind() const override;
    bool testRun() const override;
    std::string packageFile() const override;
    std::string executableFile() const override;
    std::string commandLineText() const override;
    std::int64_t paletteColours() const override { return 16777216; }

    TWorkForm& window_;
    VariableStore& variables_;
    Package& package_;
    std::string programFile_;
    std::string commandLineText_;
    WindowVariables windowVariables_;
    WindowPointer pointer_;
    LinuxSystemInfo systemInfo_{measurePrimaryScreen()};
    QtClipboard clipboard_;
    SystemVariables systemVariables_;
    CommandRegistry registry_;
    QtMessagePump pump_;
    Interpreter interpreter_;
    RunningPrograms programs_{variables_};
    InternetBusy internetBusy_;
    MailServerSetting mailServer_;
    PlayerPlugIns plugIns_;
    std::shared_ptr<MediaPlayback> media_;
    // After the interpreter: its windows run their closing scripts while it lives.
    std::unique_ptr<FloatingWindowList> windowList_;
    std::unique_ptr<DebuggerLink> debugger_;
    // Started by tomelet --debug rather than by the package.
    bool debugRun_ = false;
    std::unique_ptr<ScriptTrace> trace_;
    // When both the debugger and the trace listen.
    std::unique_ptr<ScriptObserverPair> observers_;
    PlayerEvents playerEvents_;
};

} // namespace tomelet
