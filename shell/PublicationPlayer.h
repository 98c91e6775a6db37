#pragma once

#include "platform/qt/QtFonts.h"
#include "platform/qt/QtSingleInstance.h"
#include "shell/PlayerStartup.h"
#include "shell/RunMode.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class Package;
class PlayerAutomation;
class PlayerScripting;
class TSplashScreenForm;
class TWorkForm;

// The alert that ends a start which cannot go on, and the reason on standard error.
void reportStartupFailure(const StartupFailure& failure);

// One run of the player: from the package file to the publication window and its scripts,
// and the chaining that replaces the publication by another in the same window.
class PublicationPlayer final {
public:
    PublicationPlayer(std::filesystem::path program, std::vector<std::string> parameters,
                      RunMode runMode);
    ~PublicationPlayer();
    PublicationPlayer(const PublicationPlayer&) = delete;
    PublicationPlayer& operator=(const PublicationPlayer&) = delete;

    // Opens the package, reads the publication, builds and shows the window. Returns the
    // process's exit code when the start ends it (a failure, a hand-over to the copy that
    // runs already); nothing when the window plays.
    std::optional<int> start(const std::filesystem::path& packageFile);

    TWorkForm& window() const { return *window_; }
    // The scripting a play binds, on a window that never shows and without a publication:
    // where listings and checks find the commands the player carries out.
    PlayerScripting& idleScripting();
    // The publication plays reporting to the debugger in `nativeFolder` (tomelet --debug).
    void setDebuggerFolder(std::string nativeFolder) { debuggerFolder_ = std::move(nativeFolder); }
    // The bus started the publication for a client: it ends when its last client has gone.
    void setStartedForClient(bool started) { startedForClient_ = started; }
    // Every script run, line and [LastError] change goes to `file` (tomelet --trace).
    void setTraceFile(std::string file) { traceFile_ = std::move(file); }
    // Once the start page shows, after the automation service has started (a screenshot).
    void afterStart(std::function<void()> action) { afterStart_ = std::move(action); }
    // Once the window has closed: what [AppExitCode] held.
    int exitCode() const;

    // Replaces the running publication by the one in `file` (RunTomelet). A file that cannot
    // be found sets [LastError]; a close query that refuses leaves everything as it is.
    void ChainPublication(std::string_view file, bool clearVariables, bool closeWindows);

private:
    // Reads the publication of `packageFile` with the splash; the failure when it cannot.
    std::optional<StartupFailure> load(const std::filesystem::path& packageFile);
    // APPCURSOR, HOTSPOTCURSOR, DRAGCURSOR and BUSYCURSOR into their slots.
    void installCursors();
    void createWindowFromPublication();
    // The splash closes, the STARTPASSWORD= prompt asks for the password when there is one,
    // and the window shows; false when the password was not given.
    bool showPublication();
    void replacePublication(const std::filesystem::path& packageFile, bool clearVariables);
    // The interpreter with every command the player binds, chaining included.
    void createScripting();
    void bindChaining();

    std::filesystem::path program_;
    std::vector<std::string> parameters_;
    RunMode runMode_;
    Package& package_;
    LoadedPublication loaded_;
    // The package removes its fonts from the host when it closes, which the destructor does
    // before the host goes.
    QtFontHost fonts_;
    std::unique_ptr<TSplashScreenForm> splash_;
    std::optional<QtSingleInstance> singleInstance_;
    std::unique_ptr<TWorkForm> window_;
    std::unique_ptr<PlayerScripting> scripting_;
    std::unique_ptr<PlayerAutomation> automation_;
    bool chainFailed_ = false;
    std::string debuggerFolder_;
    std::string traceFile_;
    bool startedForClient_ = false;
    std::function<void()> afterStart_;
};

} // namespace tomelet
