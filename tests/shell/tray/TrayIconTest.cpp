/*
 * Runs the tray icon against a real X display and also checks how tooltips are trimmed. A global
 * environment starts Xvfb and the trayer tray host as child processes, points Qt at that display,
 * creates the QApplication and waits until a tray is available. It is set up before any test runs,
 * and it tears the application down before the tray host and the server. The tests build menus or
 * a whole publication window, find the embedded icon by parsing xwininfo output, and drive the
 * pointer with xdotool. waitFor polls a condition while pumping Qt events, because icon, menu and
 * window changes arrive asynchronously.
 */
#include "engine/VariableStore.h"
#include "package/InputStream.h"
#include "package/Package.h"
#include "package/PublicationTextReader.h"
#include "package/imagecache/ImageCache.h"
#include "shell/PlayerScripting.h"
#include "shell/PublicationMenus.h"
#include "shell/TWorkForm.h"
#include "shell/WindowVariables.h"
#include "tests/support/ShellCommand.h"
#include "windows/TomeletTray.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tomelet::testing {
namespace {

// A program the test starts and ends.
class ChildProcess {
public:
    // The arguments are taken by value, so the char pointers in argv stay valid through the spawn;
    // posix_spawnp looks up argv[0] on PATH, and a failure leaves pid_ at 0, which started()
    // reports.
    explicit ChildProcess(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    }
    ~ChildProcess() {
        if (pid_ <= 0) return;
        // Asks the child to end, then waits for it so that it is reaped and no zombie is left
        // behind.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Not copyable, so one pid is never signalled or waited for twice.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < milliseconds) {
        // Before the QApplication exists the loop only sleeps; after that, each pass handles
        // events for up to 20 ms and then sleeps for 10 ms.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // Checked once more so that a condition met during the last pass still counts; with a
    // condition that is always false, the call becomes a plain delay that keeps events flowing.
    return done();
}

// A virtual X server with a tray host (trayer), and the application on it.
class TrayDesktop : public ::testing::Environment {
public:
    void SetUp() override {
        // Display numbers fall between 60 and 359; a process with id 12345 uses :105 and waits for
        // the socket X105.
        const int display = 60 + getpid() % 300;
        const std::string name = ":" + std::to_string(display);
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "Xvfb", name, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server_->started()) << "Xvfb could not start";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(socket); }))
            << "Xvfb never listened on " << name;
        setenv("DISPLAY", name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The icon goes to the X tray, not to a notifier host on the user's session bus.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("WAYLAND_DISPLAY");
        tray_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "32", "--SetDockType", "true"});
        ASSERT_TRUE(tray_->started()) << "trayer could not start";
        // Static because QApplication keeps argc and argv by reference for its whole life.
        static int argc = 1;
        static char program[] = "tomelet-tray-test";
        static char* argv[] = {program, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        // Hiding the only window to the tray must not make the application quit.
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(waitFor([] { return TTomeletTrayIcon::trayAvailable(); }))
            << "trayer never took the tray";
    }
    void TearDown() override {
        // The application goes first, while its display and its tray host are still running.
        application_.reset();
        tray_.reset();
        server_.reset();
    }

private:
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> tray_;
    std::unique_ptr<QApplication> application_;
};

// Registering during static initialisation puts the environment in place before main runs the
// tests; gtest owns the environment and deletes it.
const auto* const desktop = ::testing::AddGlobalTestEnvironment(new TrayDesktop);

// The centre of our window inside trayer's panel, as the X server tells it.
std::optional<QPoint> embeddedIconCentre() {
    const std::string tree = runShellCommand("xwininfo -root -tree 2>&1").output;
    const std::size_t panel = tree.find("(\"panel\" \"trayer\")");
    if (panel == std::string::npos) return std::nullopt;
    const std::string ours = "(\"" + QCoreApplication::applicationName().toStdString() + "\"";
    // The search starts at the panel, so only a window listed after trayer's panel counts.
    const std::size_t line = tree.find(ours, panel);
    if (line == std::string::npos) return std::nullopt;
    int width = 0, height = 0, left = 0, top = 0, absoluteLeft = 0, absoluteTop = 0;
    // After our name, everything up to the closing parenthesis is skipped, then the size, relative
    // position and absolute position are read. For example, 24x24+4+4 +780+4 gives width 24 and
    // absolute corner (780, 4), so the centre is (792, 16); text of any other shape gives nullopt.
    if (std::sscanf(tree.c_str() + line + ours.size(), "%*[^)]) %dx%d%d%d %d%d", &width, &height,
                    &left, &top, &absoluteLeft, &absoluteTop) != 6)
        return std::nullopt;
    return QPoint(absoluteLeft + width / 2, absoluteTop + height / 2);
}

void clickAt(QPoint at, int button) {
    const std::string position = std::to_string(at.x()) + " " + std::to_string(at.y());
    const ShellCommandOutcome moved = runShellCommand("xdotool mousemove " + position + " 2>&1");
    EXPECT_EQ(moved.exitCode, 0) << moved.output;
    // The window under the pointer learns of it before the button goes down.
    waitFor([] { return false; }, 300);
    const ShellCommandOutcome clicked =
        runShellCommand("xdotool click " + std::to_string(button) + " 2>&1");
    EXPECT_EQ(clicked.exitCode, 0) << clicked.output;
}

PublicationModel trayModel() {
    // One tray block holding Hello with the script hello, a separator, and Bye without an action.
    const std::string text = "TRAYMENUBEGIN\r\nMENUNAME=Hello\r\nMENUTEXT=Say hello\r\n"
                             "MENUACTION=hello\r\nMENUNAME=Line\r\nMENUTEXT=-\r\n"
                             "MENUNAME=Bye\r\nMENUEND\r\n";
    MemoryInputStream stream(text);
    PublicationReadOptions options;
    options.trayPublication = true;
    PublicationReadResult read = readPublicationText(stream, options);
    EXPECT_TRUE(read.success);
    return std::move(read.model);
}

TEST(TrayIconTest, TheIconShowsOpensItsMenuRunsItsItemsAndBringsTheWindowBack) {
    Package package;
    ImageCache images(package, decodeFirstFrameShownAt);
    VariableStore variables;
    QWidget window;
    window.resize(200, 120);
    PublicationMenus menus(trayModel(), variables, images, window);
    std::vector<std::string> scripts;
    // Scripts are recorded instead of run, as the script, the item name and the source joined by
    // spaces.
    menus.model().setScriptRunner(
        [&scripts](std::string_view script, std::string_view name, std::uint8_t source) {
            scripts.push_back(std::string(script) + " " + std::string(name) + " " +
                              std::to_string(source));
        });
    TTomeletTrayIcon tray(window, menus.trayMenu(), "Tray demo|with a long part");
    tray.setActive(true);
    // Only the part before the bar becomes the tooltip.
    EXPECT_EQ(tray.systemTrayIcon().toolTip(), "Tray demo");

    // The icon is embedded in the tray host's panel.
    std::optional<QPoint> embedded;
    ASSERT_TRUE(waitFor([&] { return (embedded = embeddedIconCentre()).has_value(); }))
        << "the icon never showed in the tray";
    const QPoint icon = *embedded;

    // Hidden to the tray, a click on the icon brings the window back.
    window.show();
    // The window must be on screen before HideApplication has anything to hide.
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    tray.HideApplication();
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
    clickAt(icon, 1);
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); })) << "a click did not restore it";

    // A right click opens the tray menu; choosing an item runs its script.
    clickAt(icon, 3);
    QMenu* menu = menus.trayMenu();
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); })) << "the tray menu never opened";
    QAction* hello = menus.action(*menus.model().findItem("Hello"));
    // The item's rectangle inside the open menu, mapped to screen coordinates below for the click.
    const QRect item = menu->actionGeometry(hello);
    ASSERT_TRUE(waitFor([&] { return !item.isEmpty(); }));
    clickAt(menu->mapToGlobal(item.center()), 1);
    ASSERT_TRUE(waitFor([&] { return !scripts.empty(); })) << "the item's script never ran";
    EXPECT_EQ(scripts, std::vector<std::string>{"hello Hello 24"});
    // Choosing an item closes the menu.
    EXPECT_FALSE(menu->isVisible());

    tray.setActive(false);
    // Deactivating the tray icon hides it.
    EXPECT_FALSE(tray.systemTrayIcon().isVisible());
}

// A tray publication in the publication window, its scripts run by the player's interpreter.
class TrayPublication {
public:
    explicit TrayPublication(const std::string& text) {
        MemoryInputStream stream(text);
        PublicationReadOptions options;
        options.trayPublication = true;
        const PublicationReadResult read = readPublicationText(stream, options);
        EXPECT_TRUE(read.success) << read.errorMessage;
        TWorkForm::StartOptions start;
        start.trayPublication = true;
        // Tray mode is set both when the text is read and when the window is started.
        window.createFromPublication(read.model, start);
        scripting = std::make_unique<PlayerScripting>(window, variables, package, std::string(),
                                                      std::vector<std::string>{});
        // started turns true once the player reports its start, which is what start() waits for.
        scripting->setPlayerEvents({.started = [this] { started = true; }, .closed = {}});
    }
    // The scripting is destroyed before the window, variables and package it was given.
    ~TrayPublication() { scripting.reset(); }

    // Presents the window and waits for the start page.
    bool start() {
        window.present();
        return waitFor([this] { return started; });
    }

    Package package;
    // Declared in construction order: images needs package, and window needs variables and images.
    ImageCache images{package, decodeFirstFrameShownAt};
    VariableStore variables;
    TWorkForm window{variables, images};
    std::unique_ptr<PlayerScripting> scripting;
    bool started = false;
};

TEST(TrayIconTest, TrayPublicationsStartInTheTrayUnlessTheirStartUpScriptSaysNo) {
    const struct {
        const char* startup;
        bool visible;
    } cases[] = {
        {"", false},
        {"STARTUPACTION=SetVar \"[Started]\" \"yes\"\r\n", false},
        {"STARTUPACTION=SetVar \"[StartInSystemTray]\" \"false\"\r\n", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.startup);
        TrayPublication publication(std::string("TITLE=In the tray\r\n") + testCase.startup +
                                    "TRAYMENUBEGIN\r\nMENUNAME=Show\r\nMENUEND\r\n"
                                    "NEWPAGE=One\r\n");
        ASSERT_TRUE(publication.start()) << "the start page never showed";
        TTomeletTrayIcon* tray = publication.window.trayIcon();
        ASSERT_NE(tray, nullptr);
        EXPECT_TRUE(tray->Active());
        EXPECT_EQ(tray->systemTrayIcon().toolTip(), "In the tray");
        EXPECT_EQ(tray->PopupMenu(), publication.window.menus()->trayMenu());
        // A plain 200 ms wait, which gives a window that is about to show the chance to do so
        // before its visibility is checked.
        waitFor([] { return false; }, 200);
        EXPECT_EQ(publication.window.isVisible(), testCase.visible);
        // Back from the tray, and there again when minimized.
        tray->ShowApplication();
        EXPECT_TRUE(waitFor([&] { return publication.window.isVisible(); }));
        publication.window.showMinimized();
        EXPECT_TRUE(waitFor([&] { return !publication.window.isVisible(); }))
            << "minimizing did not hide the window to the tray";
        EXPECT_TRUE(WindowVariables(publication.window).applicationMinimized())
            << "[WindowState] reads Minimized while the window is in the tray";
    }
}

TEST(TrayIconTest, TooltipsKeepTheShortPartAndAtMost63Characters) {
    EXPECT_EQ(trayTooltip("Short|long part"), "Short");
    // Longer text is cut to its first 63 characters, and empty text stays empty.
    EXPECT_EQ(trayTooltip(std::string(100, 'x')), std::string(63, 'x'));
    EXPECT_EQ(trayTooltip(""), "");
}

} // namespace
} // namespace tomelet::testing
