// The player: plays the package appended to its own file, or to the packed publication whose
// launcher started it ("--publication-program=FILE" first), or, as the stand-alone player,
// the package file given after "/R".
//
// Two environment variables let the player run without anybody watching:
//   TOMELET_SCREENSHOT=<file.png>    saves the window as a PNG a quarter of a second after
//                                    the start page shows (what objects draw a frame later,
//                                    such as lists filled by the page's script, is in), then
//                                    closes it;
//   TOMELET_EXIT_AFTER_START=1       closes the window once the start page shows.
// Both close through the publication's normal close sequence, so the exit code is the one
// the publication sets.
//
// The stand-alone player started with --list-commands prints every built-in command with
// whether this build carries it out, and ends.
// Started with --check and a publication (a packed player or a bare package), it reports
// what of the publication this player cannot find or carry out, and ends: exit status 0
// when nothing is missing. --help and --version print the usage and the version.
// "--is-publication FILE" answers by its exit status alone whether FILE carries a publication
// (0), does not (1) or cannot be read (2): how the desktop tells a Windows program that carries
// one from any other.
//
// "/REGSERVER" registers the publication with the session bus, so that a client calling its
// bus name starts it (with "/AUTOMATION"), and "/UNREGSERVER" removes that registration;
// both end at once, without a display. Started with "/AUTOMATION" or "/EMBEDDING", the
// publication closes once every program that called it has left the bus. The stand-alone
// player registers the package after "/R" ("tomelet /R package /REGSERVER").
// Started with --debug and a publication, it plays it as a test run with the project's
// debugger in a window; with --debug-text, with the debugger on the terminal (standard output,
// answers read from standard input).
// "--trace FILE" among the parameters writes every script run and line, and every change of
// [LastError], to FILE.

#include "package/PublicationProbe.h"
#include "platform/RunningProgram.h"
#include "platform/qt/QtApplication.h"
#include "services/dbus/AutomationNames.h"
#include "services/dbus/AutomationRegistration.h"
#include "shell/CommandLine.h"
#include "shell/PlayerScripting.h"
#include "shell/PlayerStartup.h"
#include "shell/PlayerUsage.h"
#include "shell/PublicationCheck.h"
#include "shell/PublicationPlayer.h"
#include "shell/ScreenSaverPreview.h"
#include "shell/TWorkForm.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What the X server shows of the window where there is one; the window's own drawing on
// platforms without a screen to read.
QImage windowImage(QWidget& window) {
    window.repaint();
    QCoreApplication::processEvents();
    if (tomelet::isHeadlessDisplay()) return window.grab().toImage();
    if (QScreen* screen = window.screen()) {
        const QPixmap shown = screen->grabWindow(window.winId());
        if (!shown.isNull()) return shown.toImage();
    }
    return window.grab().toImage();
}

// Every built-in command with whether the player binds it: the scripting of a play, made
// on a window that is never shown.
int listCommands(const std::filesystem::path& program) {
    tomelet::PublicationPlayer player(program, {}, tomelet::RunMode::Normal);
    std::cout << player.idleScripting().registry().implementationListing();
    return 0;
}

// The publication checked against the commands and plug-ins of a play.
int checkPublication(const std::filesystem::path& program,
                     const std::filesystem::path& publication) {
    tomelet::PublicationPlayer player(program, {}, tomelet::RunMode::Normal);
    tomelet::PlayerScripting& scripting = player.idleScripting();
    return tomelet::checkPublication(publication, scripting.registry(),
                                     &scripting.plugIns().plugIns(), std::cout);
}

// Writes or removes the publication's registration with the session bus.
int changeAutomationRegistration(const std::filesystem::path& program,
                                 const std::vector<std::string>& parameters, bool registering) {
    std::vector<std::string> command{program.string()};
    // The stand-alone player's bus name is the same whatever it plays: only registering
    // needs the package.
    if (registering && tomelet::isStandalonePlayerName(program)) {
        const tomelet::PackageChoice choice = tomelet::choosePackageFile(program, parameters);
        if (choice.failure) {
            std::cerr << "tomelet: " << choice.failure->detail << '\n';
            return 1;
        }
        command.insert(command.end(),
                       {"/R", std::filesystem::absolute(choice.packageFile).string()});
    }
    command.emplace_back("/AUTOMATION");
    const std::string busName = tomelet::automationBusName(program.string());
    const std::string failure = registering ? tomelet::registerAutomationServer(busName, command)
                                            : tomelet::unregisterAutomationServer(busName);
    if (failure.empty()) return 0;
    std::cerr << "tomelet: " << failure << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> parameters(argv + 1, argv + argc);
    // A packed publication's launcher names the publication's file first: it is the program.
    constexpr std::string_view LaunchedSwitch = "--publication-program=";
    if (!parameters.empty() && parameters.front().starts_with(LaunchedSwitch)) {
        tomelet::setRunningProgram(parameters.front().substr(LaunchedSwitch.size()));
        parameters.erase(parameters.begin());
    }
    std::filesystem::path program = tomelet::runningProgram();
    if (program.empty()) program = std::filesystem::absolute(argv[0]);
    const std::optional<std::string> traceFile = tomelet::takeTraceFile(parameters);
    if (traceFile && traceFile->empty()) {
        std::cerr << "tomelet: --trace needs the file to write the trace to\n";
        return 1;
    }
    const tomelet::AutomationSwitch automation = tomelet::automationSwitch(parameters);
    if (automation == tomelet::AutomationSwitch::Register ||
        automation == tomelet::AutomationSwitch::Unregister)
        return changeAutomationRegistration(program, parameters,
                                            automation == tomelet::AutomationSwitch::Register);
    const bool standalone = tomelet::isStandalonePlayerName(program);
    if (standalone && parameters.size() == 1 && parameters[0] == "--help") {
        std::cout << tomelet::playerUsage();
        return 0;
    }
    if (standalone && parameters.size() == 1 && parameters[0] == "--version") {
        std::cout << tomelet::playerVersion();
        return 0;
    }
    if (standalone && parameters.size() == 2 && parameters[0] == "--is-publication") {
        switch (tomelet::probePublication(parameters[1])) {
        case tomelet::PublicationProbe::Publication:
            return 0;
        case tomelet::PublicationProbe::NotPublication:
            return 1;
        case tomelet::PublicationProbe::Unreadable:
            return 2;
        }
    }
    const bool listingCommands =
        standalone && parameters.size() == 1 && parameters[0] == "--list-commands";
    const bool checking = standalone && parameters.size() == 2 && parameters[0] == "--check";
    const bool debugging = standalone && parameters.size() == 2 &&
                           (parameters[0] == "--debug" || parameters[0] == "--debug-text");
    if (debugging && parameters[0] == "--debug-text") setenv("TOMELET_DEBUGGER", "text", 1);
    // The listing and the check need no display.
    if (listingCommands || checking) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    tomelet::ApplicationStart start = tomelet::startApplication(argc, argv);
    if (!start.application) {
        std::cerr << "tomelet: " << *start.failure << '\n';
        return 1;
    }
    if (listingCommands) return listCommands(program);
    if (checking) return checkPublication(program, parameters[1]);

    const tomelet::RunMode runMode = tomelet::runModeFor(program, parameters);
    const std::uint64_t saverParent = tomelet::saverParentWindow(runMode, parameters);
    // Changing a screen-saver password is left to the desktop on this system.
    if (runMode == tomelet::RunMode::ChangePassword && saverParent != 0) return 0;
    if (runMode == tomelet::RunMode::Preview && saverParent != 0)
        return tomelet::runScreenSaverPreview(program, saverParent);

    const tomelet::PackageChoice choice =
        debugging ? tomelet::choosePackageFile(program, {"/R", parameters[1]})
                  : tomelet::choosePackageFile(program, parameters);
    if (choice.failure) {
        tomelet::reportStartupFailure(*choice.failure);
        return 1;
    }

    tomelet::PublicationPlayer player(program, debugging ? std::vector<std::string>() : parameters,
                                      runMode);
    // The debugger lives in a folder of its own beside the player.
    if (debugging) player.setDebuggerFolder((program.parent_path() / "debugger").string());
    if (traceFile) player.setTraceFile(*traceFile);
    player.setStartedForClient(automation == tomelet::AutomationSwitch::Automation ||
                               automation == tomelet::AutomationSwitch::Embedding);
    if (const std::optional<int> ended = player.start(choice.packageFile)) return *ended;
    tomelet::TWorkForm& window = player.window();

    const std::string screenshot = environment("TOMELET_SCREENSHOT");
    const bool exitAfterStart = !environment("TOMELET_EXIT_AFTER_START").empty();
    if (!screenshot.empty() || exitAfterStart)
        player.afterStart([&window, screenshot] {
            constexpr int ScreenshotSettleMilliseconds = 250;
            QTimer::singleShot(
                screenshot.empty() ? 0 : ScreenshotSettleMilliseconds, &window,
                [&window, screenshot] {
                    if (!screenshot.empty() &&
                        !windowImage(window).save(QString::fromStdString(screenshot)))
                        std::cerr << "tomelet: cannot write " << screenshot << '\n';
                    window.requestClose(tomelet::ShutdownSource::Tomelet);
                });
        });
    QApplication::exec();
    return player.exitCode();
}
