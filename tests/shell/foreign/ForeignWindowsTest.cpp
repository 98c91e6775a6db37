/*
 * Tests the script commands that find, move, stack, enable, type into, close, drop files on and
 * use the menus of windows belonging to programs the player starts. The fixture builds a scripted
 * publication with one rectangle named Box. startWindow runs the helper program with a log path
 * and a title, then records its process id so the destructor can kill it. Each test runs script
 * lines and checks three things: script variables such as LastError, name.ProcessID and
 * name.WinHandle; the lines the helper writes to its log; and the X server's own view through
 * xprop, xwininfo, xdotool and xmodmap.
 */
#include "BuildFolders.h"
#include "messages/Messages.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/VirtualDisplay.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The player's own window stays on the offscreen platform, the programs it starts show theirs
// on the virtual display.
const auto* const display = ::testing::AddGlobalTestEnvironment(new testing::VirtualDisplay);
// Programs publish their menus there.
const auto* const accessibility =
    ::testing::AddGlobalTestEnvironment(new testing::AccessibilityBus);

// These are the helper programs built into the build folder's bin directory. The first is the Qt
// test window, which takes a log path and a title. The second is a GTK window taking the same
// arguments.
const std::string testWindow =
    (fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-test-window").string();
const std::string gtkWindow =
    (fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-test-gtk-window").string();

class ForeignWindowsTest : public testing::ScriptedWindowFixture {
protected:
    ForeignWindowsTest() {
        // Object type 5 named Box is the rectangle that RunInRectangle is aimed at. Failures are
        // read from LastError.
        createScriptedWindow("TITLE=Windows\nSCREENWIDTH=120\nSCREENHEIGHT=80\nSHOWERRORS=No\n"
                             "NEWPAGE=One\nOBJECTTYPE=5\nNAME=Box\nX=5\nY=5\nW=50\nH=40\n");
    }
    ~ForeignWindowsTest() override {
        // Each program started by a test is killed when the test ends, so none outlives it.
        for (const std::string& pid : started_)
            ::kill(std::atoi(pid.c_str()), SIGKILL);
    }

    // Starts the test window (or `program`, which takes the same arguments, and `more`) under
    // the variable `name`; its log file's path.
    std::string startWindow(const std::string& name, const std::string& program = testWindow,
                            const std::string& more = {}) {
        // Each log file is named after the variable and kept in the fixture's folder.
        const std::string log = (folder_ / (name + ".log")).string();
        // The Run line's arguments text carries the log path and the title "<name> window", then
        // `more` after the title. This matches the helper reading its log from the first argument
        // and its title from the second. The two empty arguments come before the variable name.
        run("Run \"" + program + "\" \"[#34]" + log + "[#34] [#34]" + name + " window[#34]" + more +
            "\" \"\" \"\" \"" + name + "\"");
        EXPECT_EQ(variable("LastError"), "");
        // ProcessID is recorded right away, even if a later expectation fails, so the destructor
        // still cleans up.
        started_.push_back(variable(name + ".ProcessID"));
        return log;
    }

    // Polls until the log holds `line` as a whole line. Putting "\n" before the log lets the first
    // line match. Putting "\n" after the line stops "text ab" from matching "text abC".
    bool logShows(const std::string& log, const std::string& line, int milliseconds = 3000) {
        return processUntil(
            [&] {
                return ("\n" + testing::readFile(log)).find("\n" + line + "\n") !=
                       std::string::npos;
            },
            milliseconds);
    }

    static std::string shell(const std::string& command) { return testing::shellOutput(command); }

    // Top-level windows of the server, bottom to top.
    static std::vector<std::string> stacking() {
        // In this output, top-level children are the lines starting with five spaces and then
        // "0x". The id runs up to the next space.
        std::istringstream tree(shell("xwininfo -root -children"));
        std::vector<std::string> windows;
        for (std::string line; std::getline(tree, line);) {
            const std::size_t start = line.find("0x");
            // A prefix test: rfind with a position of 0 only compares at the start of the line.
            if (line.rfind("     0x", 0) == 0 && start != std::string::npos)
                windows.push_back(line.substr(start, line.find(' ', start) - start));
        }
        // xwininfo lists the topmost window first, so reversing the list gives bottom to top.
        std::reverse(windows.begin(), windows.end());
        return windows;
    }

    // WinHandle is decimal, but xwininfo prints ids in hex. For example, "4194305" becomes
    // "0x400001".
    static std::string hex(const std::string& decimal) {
        std::ostringstream text;
        text << "0x" << std::hex << std::stoul(decimal);
        return text.str();
    }

    std::string lastError() const { return variable("LastError"); }

    std::vector<std::string> started_;
};

TEST_F(ForeignWindowsTest, AStartedProgramsMainWindowIsFoundMovedAndMeasured) {
    startWindow("Win");
    // The handle is decimal, and xprop accepts that form as a window id.
    const std::string window = variable("Win.WinHandle");
    ASSERT_NE(window, "0");
    EXPECT_EQ(shell("xprop -id " + window + " _NET_WM_PID"),
              "_NET_WM_PID(CARDINAL) = " + variable("Win.ProcessID"));
    EXPECT_EQ(shell("xprop -id " + window + " WM_NAME"), "WM_NAME(STRING) = \"Win window\"");

    struct Case {
        std::string arguments;
        std::string expected;
    };
    // The cases run in order on one window, and each -1 keeps the size left by the case before.
    // The second case keeps 300 x 200 from the first, and the third keeps the height of 200.
    const Case cases[] = {
        {"40 50 300 200", "40 50 300 200"},
        // -1 keeps the size; on a position it centres in the screen.
        {"10 20 -1 -1", "10 20 300 200"},
        {"-1 -1 400 -1", "200 200 400 200"},
    };
    for (const Case& testCase : cases) {
        std::istringstream words(testCase.arguments);
        std::string x, y, width, height;
        words >> x >> y >> width >> height;
        // SetWindowPos finds the window through the variable and GetWindowPos through the
        // program's name. Each case therefore exercises both ways of finding it.
        run("SetWindowPos \"[Win]\" \"" + x + "\" \"" + y + "\" \"" + width + "\" \"" + height +
            "\"\nGetWindowPos \"tomelet-test-window\" \"[X]\" \"[Y]\" \"[W]\" \"[H]\"");
        EXPECT_EQ(lastError(), "") << testCase.arguments;
        EXPECT_EQ(variable("X") + " " + variable("Y") + " " + variable("W") + " " + variable("H"),
                  testCase.expected)
            << testCase.arguments;
    }
    // The server agrees.
    const std::string geometry = shell("xdotool getwindowgeometry " + window);
    // These match the last case, 200,200 and 400 x 200.
    EXPECT_NE(geometry.find("Position: 200,200"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 400x200"), std::string::npos) << geometry;

    // A window that does not tell its process belongs to the program its class names.
    shell("xprop -id " + window + " -remove _NET_WM_PID");
    // With _NET_WM_PID removed, the lookup by program name still finds the window, and so does the
    // lookup through the variable.
    run("SetWindowPos \"tomelet-test-window\" \"30\" \"40\" \"-1\" \"-1\"\n"
        "GetWindowPos \"[Win]\" \"[X]\" \"[Y]\" \"[W]\" \"[H]\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(variable("X") + " " + variable("Y"), "30 40");
}

TEST_F(ForeignWindowsTest, WindowsAreRaisedWithTheKeyboardAndLowered) {
    startWindow("First");
    startWindow("Later");
    const std::string first = hex(variable("First.WinHandle"));
    const std::string second = hex(variable("Later.WinHandle"));
    // stacking() lists bottom to top, so a later position means higher. Both windows must be
    // present for the check to hold.
    const auto above = [](const std::string& upper, const std::string& lower) {
        const std::vector<std::string> order = stacking();
        const auto upperAt = std::find(order.begin(), order.end(), upper);
        const auto lowerAt = std::find(order.begin(), order.end(), lower);
        return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
    };
    // The window started later begins above the first one.
    ASSERT_TRUE(above(second, first));
    run("BringAppToFront \"[First]\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(above(first, second));
    // xdotool prints the focused window in decimal, the same form as WinHandle.
    EXPECT_EQ(shell("xdotool getwindowfocus"), variable("First.WinHandle"));
    run("SendAppToBack \"[First]\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(above(second, first));
}

TEST_F(ForeignWindowsTest, ADisabledWindowTakesNoClicksOrKeysUntilEnabled) {
    const std::string log = startWindow("Win");
    const std::string window = variable("Win.WinHandle");
    // The point 100,100 lies inside the helper's 240 x 160 window.
    const std::string click = "xdotool mousemove --window " + window + " 100 100 click 1";
    // As a window manager (or the program itself) would hand it the keyboard.
    const auto typeInto = [&](const std::string& text) {
        shell("xdotool windowfocus " + window);
        // A predicate that is never true makes processUntil pump events for the full 200 ms,
        // giving the focus change time to land before typing.
        processUntil([] { return false; }, 200);
        shell("xdotool type --delay 20 " + text);
    };
    run("DisableApp \"[Win]\"");
    EXPECT_EQ(lastError(), "");
    shell(click);
    typeInto("abc");
    // Negative checks wait out their whole timeout, so they are kept short.
    EXPECT_FALSE(logShows(log, "click", 500));
    EXPECT_FALSE(logShows(log, "text abc", 300));
    // A disabled window also does not keep the keyboard focus.
    EXPECT_NE(shell("xdotool getwindowfocus"), window);
    run("EnableApp \"[Win]\"");
    EXPECT_EQ(lastError(), "");
    shell(click);
    EXPECT_TRUE(logShows(log, "click"));
    typeInto("xyz");
    EXPECT_TRUE(logShows(log, "text xyz")) << testing::readFile(log);
}

TEST_F(ForeignWindowsTest, KeysArriveInTheProgramsWindow) {
    const std::string log = startWindow("Win");
    // {ENTER 2} and {F13 2} press a key twice, and SHIFTDN/SHIFTUP around c types C. The plus sign
    // and parentheses arrive literally, so the text line ends "abC+(x)".
    run("SendKeys \"[Win]\" \"ab{ENTER 2}{F13 2}{SHIFTDN}c{SHIFTUP}+(x)\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(logShows(log, "text abC+(x)"));
    const std::string typed = testing::readFile(log);
    // Counts every occurrence by restarting the search one character after the last match.
    const auto count = [&](const std::string& line) {
        std::size_t found = 0;
        for (std::size_t at = typed.find(line); at != std::string::npos;
             at = typed.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("key Return\n"), 2u) << typed;
    EXPECT_EQ(count("key F13\n"), 2u) << typed;
    EXPECT_EQ(count("key Shift+C\n"), 1u) << typed;
    // A fault in the keys types none of them.
    run("SendKeys \"[Win]\" \"zz{NOSUCHKEY}\"");
    EXPECT_NE(lastError().find(GetMessageText(MessageId::InvalidKey)), std::string::npos)
        << lastError();
    processUntil([] { return false; }, 200);
    EXPECT_EQ(testing::readFile(log).find("text abC+(x)z"), std::string::npos);
}

// A character the keyboard map lacks is typed through a key code lent for it, and the map is
// the user's again afterwards.
TEST_F(ForeignWindowsTest, KeysTheMapLacksAreTypedAndTheMapIsGivenBack) {
    const std::string log = startWindow("Win");
    const std::string before = shell("xmodmap -pke");
    ASSERT_EQ(before.find("ydiaeresis"), std::string::npos) << "the map has the key already";
    // The literal is split after the \xFF bytes because C++ would otherwise read "\xFFb" as a
    // single hex escape. The same split appears in the log check below.
    run("SendKeys \"[Win]\" \"a\xFF\xFF"
        "b\"");
    EXPECT_EQ(lastError(), "");
    // The raw script bytes come back in the log as the UTF-8 form of that character, twice.
    EXPECT_TRUE(logShows(log, "text a\xC3\xBF\xC3\xBF"
                              "b"))
        << testing::readFile(log);
    // The lent key code is returned, so the whole keyboard map reads exactly as before.
    EXPECT_EQ(shell("xmodmap -pke"), before);
}

TEST_F(ForeignWindowsTest, RequestCloseAsksTheWindowToClose) {
    const std::string log = startWindow("Win");
    // With RequestClose the helper receives a close event, logs "closed" and exits with code 0.
    run("CloseApp \"[Win]\" \"RequestClose\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(logShows(log, "closed"));
    EXPECT_TRUE(processUntil([&] { return variable("Win.ExitCode") == "0"; }, 3000))
        << variable("Win.ExitCode");
}

TEST_F(ForeignWindowsTest, FilesAreDroppedOnTheWindowAsOneDrop) {
    const std::string log = startWindow("Win");
    fs::create_directories(folder_ / "two words");
    testing::writeFile(folder_ / "first.txt", "1");
    testing::writeFile(folder_ / "two words" / "second 50%.txt", "2");
    // Paths are separated by "|". The second path is written with backslashes and contains a space
    // and a percent sign. The log shows it as the ordinary local path, so the separators are
    // converted and the space and % survive the drop.
    run("DropFile \"[Win]\" \"" + (folder_ / "first.txt").string() + "|" + folder_.path().string() +
        "\\two words\\second 50%.txt\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(logShows(log, "drop " + (folder_ / "first.txt").string()));
    EXPECT_TRUE(logShows(log, "drop " + (folder_ / "two words" / "second 50%.txt").string()));
}

TEST_F(ForeignWindowsTest, MinimizedAndHiddenProgramsStartOutOfSightUntilBroughtForward) {
    struct Case {
        std::string state;
        // Only the Hidden case names a variable. For the Minimized case, the window is found by
        // its title.
        std::string variable; // none: the start state alone makes the start wait for the window
    };
    for (const Case& testCase : {Case{"Minimized", ""}, Case{"Hidden", "Hid"}}) {
        const std::string& state = testCase.state;
        const std::string log = (folder_ / (state + ".log")).string();
        run("Run \"" + testWindow + "\" \"[#34]" + log + "[#34] [#34]" + state + "[#34]\" \"" +
            state + "\" \"\" \"" + testCase.variable + "\"");
        EXPECT_EQ(lastError(), "") << state;
        // The anchored pattern matches only a window titled exactly Minimized or Hidden.
        const std::string window = shell("xdotool search --name '^" + state + "$'");
        ASSERT_NE(window, "") << state;
        // With no variable to hold the process id, it is taken from the window so the destructor
        // can still kill it.
        started_.push_back(shell("xdotool getwindowpid " + window));
        const auto mapState = [&] {
            return shell("xwininfo -id " + window + " | grep 'Map State'");
        };
        EXPECT_EQ(mapState(), "  Map State: IsUnMapped") << state;
        // Without a variable there is nothing to name in BringAppToFront, so the Minimized case
        // stops here.
        if (testCase.variable.empty()) continue;
        EXPECT_EQ(variable(testCase.variable + ".WinHandle"), window);
        run("BringAppToFront \"[" + testCase.variable + "]\"");
        EXPECT_EQ(lastError(), "");
        EXPECT_EQ(mapState(), "  Map State: IsViewable") << state;
    }
}

TEST_F(ForeignWindowsTest, ProgramsRunInsideThePageOnlyWhereThePlayersWindowIsOnTheDisplay) {
    const std::string log = (folder_ / "inside.log").string();
    // The player's window here is on the offscreen platform, so hosting is refused before anything
    // starts.
    run("RunInRectangle \"Box\" \"" + testWindow + "\" \"[#34]" + log +
        "[#34]\" \"\" \"\" \"Prog\"");
    EXPECT_EQ(lastError(), "A program can only run inside the page when the player's window is "
                           "on an X display.");
    EXPECT_EQ(variable("Prog"), "");
    processUntil([] { return false; }, 300);
    // Waiting 300 ms and finding no log file shows the helper never ran.
    EXPECT_FALSE(fs::exists(log)) << "nothing started";
}

TEST_F(ForeignWindowsTest, ApplicationsWithoutWindowMenuOrDropsSayWhy) {
    const std::string log = startWindow("Win");
    const std::string windowless = (folder_ / "windowless.sh").string();
    testing::writeFile(windowless, "#!/bin/sh\nexec sleep 60\n");
    fs::permissions(windowless, fs::perms::owner_all);
    // A script that only sleeps starts fine but never shows a window, so its WinHandle is "0".
    run("Run \"" + windowless + "\" \"\" \"\" \"\" \"Quiet\"");
    started_.push_back(variable("Quiet.ProcessID"));
    EXPECT_EQ(variable("Quiet.WinHandle"), "0");

    struct Case {
        std::string line;
        MessageId message;
    };
    // An unknown name or process id gives ApplicationNotFound. A program that is found but has no
    // window gives MainWindowNotIdentified, whether named through the variable or by its file
    // name.
    const Case cases[] = {
        {"SetWindowPos \"no-such-program\" \"1\" \"1\" \"-1\" \"-1\"",
         MessageId::ApplicationNotFound},
        {"BringAppToFront \"999999\"", MessageId::ApplicationNotFound},
        {"GetWindowPos \"[Quiet]\" \"[X]\" \"[Y]\" \"[W]\" \"[H]\"",
         MessageId::MainWindowNotIdentified},
        {"DisableApp \"windowless.sh\"", MessageId::MainWindowNotIdentified},
    };
    for (const Case& testCase : cases) {
        run(testCase.line);
        EXPECT_EQ(lastError(), GetMessageText(testCase.message)) << testCase.line;
    }
}

// The menus of a Qt and a GTK program, as they publish them on the accessibility bus: GTK
// programs always, Qt programs because the player starts them asking them to.
TEST_F(ForeignWindowsTest, MenuCommandsRunTheItemsOfQtAndGtkPrograms) {
    struct Case {
        std::string path;
        std::string ran; // the log line of the item that ran; none when nothing may run
        std::string error;
    };
    const std::string syntaxError = GetMessageText(MessageId::SyntaxError);
    // Elements are separated by commas and matched ignoring case, the & mnemonic and the shortcut
    // text. In "file,4,SECOND.TXT", File's items are Open, Save As, a separator and Recent, so 4
    // is Recent. "2,1" is Edit, then Copy. The File menu has no Close, and Recent has no ninth
    // item, so those two cases fail.
    const Case cases[] = {
        {"&File,Save As...", "menu Save As", ""},
        // Positions count every item, separators too.
        {"file,4,SECOND.TXT", "menu Recent second", ""},
        {"2,1", "menu Copy", ""},
        // Elements left over after an item without submenu are not looked at.
        {"Edit,Copy,More", "menu Copy", ""},
        {"File,Close", "", syntaxError},
        {"File,Recent,9", "", syntaxError},
        // A first element that names nothing does nothing.
        {"View,Zoom", "", ""},
    };
    // Both helpers are expected to publish the same menu structure, so one table of cases serves
    // both.
    for (const std::string& program : {testWindow, gtkWindow}) {
        SCOPED_TRACE(program);
        const std::string name = program == testWindow ? "Qt" : "Gtk";
        const std::string log = startWindow(name, program);
        ASSERT_TRUE(logShows(log, "shown"));
        // expected gathers, in order, the log lines the successful cases should produce.
        std::string expected = "shown\n";
        for (const Case& testCase : cases) {
            SCOPED_TRACE(testCase.path);
            run("SendMenuCommand \"[" + name + "]\" \"" + testCase.path + "\"");
            EXPECT_EQ(lastError(), testCase.error);
            if (!testCase.ran.empty()) {
                expected += testCase.ran + "\n";
                EXPECT_TRUE(logShows(log, testCase.ran));
            }
        }
        // The 300 ms pause lets any late menu line reach the log before it is read.
        processUntil([] { return false; }, 300);
        std::string logged;
        std::istringstream lines(testing::readFile(log));
        for (std::string line; std::getline(lines, line);)
            if (line == "shown" || line.rfind("menu ", 0) == 0) logged += line + "\n";
        EXPECT_EQ(logged, expected);
    }
}

TEST_F(ForeignWindowsTest, OnlyAProgramWithoutAMenuBarHasNoMenu) {
    // `more` is appended after the title, giving the GTK helper a --no-menu flag.
    const std::string log = startWindow("Plain", gtkWindow, " --no-menu");
    ASSERT_TRUE(logShows(log, "shown"));
    run("SendMenuCommand \"[Plain]\" \"&File,Save As...\"");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::ApplicationHasNoMenu));
}

} // namespace
} // namespace tomelet
