/*
 * Tests RunInRectangle, which embeds a started program's window in a panel inside a rectangle
 * object. The player's window and the helper share one virtual X server. The fixture builds a
 * two-page publication with a bordered rectangle Box and an object Round, and shows it. runInside
 * starts the helper into a named object and records its process id. Checks combine the panel
 * widget found under Box, the X window tree read with xwininfo, script variables and the process
 * table. The destructor kills every recorded process.
 */
#include "BuildFolders.h"
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/VirtualDisplay.h"

#include <QApplication>
#include <QStyle>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The player's window and the programs it starts on one virtual X server, so that their
// windows can go into each other.
const auto* const display = ::testing::AddGlobalTestEnvironment(new testing::VirtualDisplay(true));

const std::string testWindow =
    (fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-test-window").string();

class HostedProgramTest : public testing::ScriptedWindowFixture {
protected:
    HostedProgramTest() {
        // Box is 200 x 150 with a line width of 3, which leaves a 194 x 144 panel. Round (type 6)
        // serves as the object that cannot hold a program, and the empty page Two is used for the
        // page-switch test.
        createScriptedWindow("TITLE=Hosting\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=5\nNAME=Box\nX=20\nY=30\nW=200\nH=150\n"
                             "FILLCOLOR=255\nLINEWIDTH=3\n"
                             "OBJECTTYPE=6\nNAME=Round\nX=250\nY=30\nW=50\nH=50\n"
                             "NEWPAGE=Two\n");
        showAndStart();
    }
    ~HostedProgramTest() override {
        for (const std::string& pid : started_)
            ::kill(std::atoi(pid.c_str()), SIGKILL);
    }

    // RunInRectangle of the test window into `rectangle` under the variable `name`.
    void runInside(const std::string& rectangle, const std::string& name,
                   const std::string& options = {}) {
        const std::string log = (folder_ / (name + ".log")).string();
        // `options` goes in the fourth argument, for example HideSizeBox.
        run("RunInRectangle \"" + rectangle + "\" \"" + testWindow + "\" \"[#34]" + log +
            "[#34] [#34]" + name + " window[#34]\" \"" + options + "\" \"\" \"" + name + "\"");
        // Failed runs leave ProcessID empty, so nothing is recorded for them.
        if (!variable(name + ".ProcessID").empty())
            started_.push_back(variable(name + ".ProcessID"));
    }

    static std::string shell(const std::string& command) { return testing::shellOutput(command); }

    // One value xwininfo tells of the window, such as "Width" or "Map State".
    static std::string windowInfo(const std::string& window, const std::string& field) {
        // Returns the first line's value after "field: " with its leading spaces dropped. For
        // example, "  Width: 194" gives "194". An absent field gives an empty string.
        std::istringstream lines(shell("xwininfo -id " + window));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(field + ": ");
            if (at == std::string::npos) continue;
            std::string value = line.substr(at + field.size() + 2);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
        return {};
    }

    static std::string parentOf(const std::string& window) {
        const std::string tree = shell("xwininfo -tree -id " + window);
        const std::size_t at = tree.find("Parent window id: ");
        if (at == std::string::npos) return {};
        // 18 is the length of "Parent window id: ". The hex id runs up to the next space.
        return tree.substr(at + 18, tree.find(' ', at + 18) - at - 18);
    }

    // Gone, or ended and not yet reaped.
    static bool ended(pid_t pid) {
        // The state letter follows ") " after the command name. rfind is used because the name
        // itself may contain ')'. "Z" marks an exited process not yet reaped.
        if (::kill(pid, 0) != 0) return true;
        const std::string stat = testing::readFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && stat.substr(close + 2, 1) == "Z";
    }

    // Written in hex to match how xwininfo prints window ids.
    static std::string hex(WId window) {
        std::ostringstream text;
        text << "0x" << std::hex << window;
        return text.str();
    }

    TTomeletObj& box() { return *FindObject(window_->pageList(), {}, "Box").object; }
    // The panel is the Box object's first QWidget child, and it is null while nothing is hosted.
    QWidget* panel() { return box().findChild<QWidget*>(); }

    std::string lastError() const { return variable("LastError"); }

    std::vector<std::string> started_;
};

TEST_F(HostedProgramTest, TheProgramsWindowFillsThePanelInsideTheRectangleAndFollowsIt) {
    runInside("box", "Prog");
    ASSERT_EQ(lastError(), "");
    const std::string window = variable("Prog.WinHandle");
    ASSERT_NE(window, "0");
    ASSERT_NE(panel(), nullptr);
    // Inside the border of 3.
    EXPECT_EQ(panel()->geometry(), QRect(3, 3, 194, 144));
    EXPECT_EQ(parentOf(window), hex(panel()->winId()));
    EXPECT_EQ(windowInfo(window, "Relative upper-left X") + " " +
                  windowInfo(window, "Relative upper-left Y") + " " + windowInfo(window, "Width") +
                  " " + windowInfo(window, "Height"),
              "0 0 194 144");
    EXPECT_TRUE(processUntil([&] { return windowInfo(window, "Map State") == "IsViewable"; }));

    run("SizeObject \"Box\" \"300\" \"200\"");
    // Resizing Box to 300 x 200 resizes the hosted window to 300 - 6 by 200 - 6.
    EXPECT_EQ(windowInfo(window, "Width") + " " + windowInfo(window, "Height"), "294 194");

    // It goes with its page.
    run("GotoPage \"Two\"");
    EXPECT_TRUE(processUntil([&] { return windowInfo(window, "Map State") == "IsUnviewable"; }));
    run("GotoPage \"One\"");
    EXPECT_TRUE(processUntil([&] { return windowInfo(window, "Map State") == "IsViewable"; }));
}

TEST_F(HostedProgramTest, ARectangleHoldsOneProgramUntilItIsClosed) {
    runInside("Box", "First");
    ASSERT_EQ(lastError(), "");
    // Object names match ignoring case. The error message quotes the name as given.
    runInside("BOX", "Another");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::ApplicationAlreadyAttached, "BOX"));
    EXPECT_EQ(variable("Another"), "");

    run("CloseApp \"[First]\" \"\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_NE(variable("First.ExitCode"), "");
    // After closing, the panel is gone and the same rectangle accepts a new program.
    EXPECT_EQ(panel(), nullptr);
    runInside("Box", "Third");
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(parentOf(variable("Third.WinHandle")), hex(panel()->winId()));
}

TEST_F(HostedProgramTest, AProgramThatClosesFreesTheRectangle) {
    runInside("Box", "Prog", "HideSizeBox");
    ASSERT_EQ(lastError(), "");
    // The size grip's corner is covered, above the program's window.
    const int extent = panel()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For an extent of 16 this gives "16x16+178+128", a square in the panel's bottom-right corner.
    const std::string cover = std::to_string(extent) + "x" + std::to_string(extent) + "+" +
                              std::to_string(194 - extent) + "+" + std::to_string(144 - extent);
    // xwininfo lists the topmost child first.
    std::string children;
    const auto topmostChild = [&] {
        children = shell("xwininfo -children -id " + hex(panel()->winId()));
        // The first "0x" after the word "child" starts the topmost child's line, which includes
        // its " WxH+X+Y " geometry.
        const std::size_t first = children.find("0x", children.find("child"));
        return first == std::string::npos
                   ? std::string()
                   : children.substr(first, children.find('\n', first) - first);
    };
    EXPECT_TRUE(processUntil([&] {
        return topmostChild().find(" " + cover + " ") != std::string::npos;
    })) << children;
    run("CloseApp \"[Prog]\" \"RequestClose\"");
    EXPECT_EQ(lastError(), "");
    // A program that closes itself frees the rectangle, leaving no panel behind.
    EXPECT_TRUE(processUntil([&] { return variable("Prog.ExitCode") == "0"; }, 5000))
        << variable("Prog.ExitCode");
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(HostedProgramTest, TheProgramEndsWithThePublication) {
    runInside("Box", "Prog");
    ASSERT_EQ(lastError(), "");
    const pid_t pid = std::atoi(variable("Prog.ProcessID").c_str());
    // Dropping the scripting object ends the publication, and the hosted process must end with it.
    scripting_.reset();
    EXPECT_TRUE(processUntil([&] { return ended(pid); }, 3000));
}

TEST_F(HostedProgramTest, WhatCannotBeHostedSaysWhy) {
    const std::string windowless = (folder_ / "windowless.sh").string();
    const std::string pidFile = (folder_ / "pid").string();
    // The script writes its own process id because the failed run sets no variable.
    testing::writeFile(windowless, "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 60\n");
    fs::permissions(windowless, fs::perms::owner_all);

    struct Case {
        std::string line;
        std::string error;
    };
    // A missing object and a non-rectangle are refused before anything starts. A program with no
    // window is started and then refused.
    const Case cases[] = {
        {"RunInRectangle \"Nowhere\" \"" + testWindow + "\" \"\" \"\" \"\" \"\"",
         "\"Nowhere\"||" + GetMessageText(MessageId::ObjectDoesNotExist)},
        {"RunInRectangle \"Round\" \"" + testWindow + "\" \"\" \"\" \"\" \"\"",
         "\"Round\" is not a rectangle: only a rectangle object can hold a program."},
        {"RunInRectangle \"Box\" \"" + windowless + "\" \"\" \"\" \"\" \"Quiet\"",
         GetMessageText(MessageId::MainWindowNotIdentified)},
    };
    for (const Case& testCase : cases) {
        run(testCase.line);
        EXPECT_EQ(lastError(), testCase.error) << testCase.line;
        // No case leaves a panel behind in Box.
        EXPECT_EQ(panel(), nullptr) << testCase.line;
    }
    EXPECT_EQ(variable("Quiet"), "");
    // A program started for the page alone does not outlive its failure.
    const pid_t pid = std::atoi(testing::readFile(pidFile).c_str());
    ASSERT_GT(pid, 0);
    // The process started for the failed hosting attempt must be ended, not left running.
    EXPECT_TRUE(processUntil([&] { return ended(pid); }, 3000));
}

} // namespace
} // namespace tomelet
