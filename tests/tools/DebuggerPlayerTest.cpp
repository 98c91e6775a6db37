// Test runs with a debugger: the test's recording debugger from the folder the package names,
// and the project's own debugger on the terminal through tomelet --debug-text.

#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"

#include <algorithm>
#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::headless;
using testing::key;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::quoted;
using testing::readFile;
using testing::run;
using DebuggerPlayerTest = testing::PlayerProcessTest;

// The recording debugger's folder. testRunPackage names it as the package's first test-run text.
const fs::path recordingDebuggerFolder = fs::path(TOMELET_BINARY_DIR) / "test-debugger";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Matches whole lines exactly, so expected strings must carry their leading spaces and full text.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TestRunDebuggerTest : public DebuggerPlayerTest {
protected:
    // Writes a package in test-run mode. Its test-run texts name the debugger folder, a functions
    // folder inside the test folder, and two empty values.
    fs::path testRunPackage(const std::string& text) {
        PackageDirectory directory;
        directory.testRunMode = TestRunMode::TestRun;
        directory.testRunTexts = {recordingDebuggerFolder.string(),
                                  (folder_ / "functions").string(), "", ""};
        return writePackage("test-run.pkg", text, false, directory);
    }

    // Runs the player with /R and points TOMELET_DEBUG_RECORD at record, where the recording
    // debugger writes its calls. The extra environment goes before the headless prefix.
    ProcessOutput playTestRun(const fs::path& package, const std::string& environment) {
        return run("TOMELET_DEBUG_RECORD=" + quoted(record) + " " + environment + " " + headless() +
                       quoted(playerBinary) + " /R " + quoted(package),
                   folder_.path());
    }

    // Every test gets its own record file inside the fixture's folder.
    fs::path record = folder_ / "record.txt";
};

TEST_F(TestRunDebuggerTest, ATestRunReportsToTheDebuggerOfItsFolder) {
    testing::writeFile(folder_ / "functions" / "Double.fn",
                       "{Tomelet Function}\r\nParam=[N]|Number\r\nParam=[Out]|Variable\r\n{End}\r\n"
                       "SetVar \"[Out]\" \"[N]*2\"\r\n");
    const std::string text = "TITLE=Debugged\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
                             key("STARTUPACTION", "Call \"double.fn\" \"4\" \"[R]\"|"
                                                  "SetVar \"[AppExitCode]\" \"[R]\"") +
                             "NEWPAGE=One\r\n" + key("PGENTERACTION", "DebugBreakPoint \"look\"");

    // The DEBUG_ANSWERS and DEBUG_REFUSE variables steer the recording debugger; the breakpoint's
    // record line shows the answer=0.
    const ProcessOutput output =
        playTestRun(testRunPackage(text), "TOMELET_DEBUG_ANSWERS=0 TOMELET_DEBUG_REFUSE=0");

    // 8 comes from the function: Double.fn sets [R] to 4*2, and the startup action copies [R] into
    // [AppExitCode].
    EXPECT_EQ(output.exitCode, 8) << output.standardError;
    const std::vector<std::string> calls = linesOf(readFile(record));
    ASSERT_FALSE(calls.empty()) << output.standardError;
    EXPECT_EQ(calls.front(), "Start mode=2 callbacks=1");
    // These are checked by membership rather than by position, because other calls come between
    // them in the record.
    for (const char* expected : {"ActionStart 1  26 52", "ActionStart 2 double.fn 26 60",
                                 "SetVar 0 R=8 global U", "Message 0 1", "ActionStart 1 One 25 50",
                                 "ErrorReport One breakpoint=1 line=1 source=50 answer=0: look"})
        EXPECT_TRUE(holds(calls, expected)) << expected << "\n" << readFile(record);
    EXPECT_EQ(calls.back(), "Stop");
}

// An object's event tells the debugger the object's own type: the edit field's change (9,
// source 6) and the button's click (3, source 1), not the publication's type.
TEST_F(TestRunDebuggerTest, AnObjectsEventTellsTheDebuggerTheObjectsType) {
    const std::string text =
        "TITLE=Objects\r\nSCREENWIDTH=200\r\nSCREENHEIGHT=100\r\nNEWPAGE=One\r\n" +
        key("PGENTERACTION", "SetObjectCaption \"Field\" \"typed\"|"
                             "SetMousePos \"20\" \"60\"|ClickMouse") +
        "OBJECTTYPE=9\r\nNAME=Field\r\nX=0\r\nY=0\r\nW=100\r\nH=24\r\n" +
        key("OBJACTION", "SetVar \"[changed]\" \"1\"") +
        "OBJECTTYPE=3\r\nNAME=Go\r\nX=0\r\nY=50\r\nW=80\r\nH=24\r\nTEXT=Go\r\n" +
        key("OBJACTION", "SetVar \"[AppExitCode]\" \"[changed]3\"|Exit \"\" \"\"");

    // Runs the player directly instead of through playTestRun. timeout stops it after 60 s and
    // kills it 5 s after that.
    const ProcessOutput output = run(
        "TOMELET_DEBUG_RECORD=" + quoted(record) + " QT_QPA_PLATFORM=offscreen timeout -k 5 60 " +
            quoted(playerBinary) + " /R " + quoted(testRunPackage(text)),
        folder_.path());

    // 13 is "[changed]3" with [changed] set to 1. So the field's change action must have run
    // before the button's click action read it.
    EXPECT_EQ(output.exitCode, 13) << output.standardError << readFile(record);
    const std::vector<std::string> calls = linesOf(readFile(record));
    // The serial depends on what else runs at the time: only the rest is compared.
    for (const std::string expected : {" Field 9 6", " Go 3 1"})
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [&](const std::string& line) {
                                    return line.starts_with("ActionStart ") &&
                                           line.ends_with(expected);
                                }))
            << expected << "\n"
            << readFile(record);
}

TEST_F(TestRunDebuggerTest, AnExclusiveWindowTellsTheDebuggerItsHandleAndItsClose) {
    const std::string text =
        "TITLE=Exclusive\r\nSCREENWIDTH=200\r\nSCREENHEIGHT=100\r\nNEWPAGE=One\r\n" +
        key("PGENTERACTION", "CustomWindow \"Tools\" \"-1\" \"-1\" \"Box\" \"Exclusive\"|"
                             "CloseCustomWindow \"Box\"|Exit") +
        "OBJECTTYPE=5\r\nNAME=Box\r\nX=0\r\nY=0\r\nW=50\r\nH=40\r\n";

    const ProcessOutput output = playTestRun(testRunPackage(text), "");

    const std::vector<std::string> calls = linesOf(readFile(record));
    // Finds the first Message 4 record with a value other than 0 (the handle), then looks for
    // "Message 4 0" only after it, so the close has to follow the open.
    const auto opened = std::find_if(calls.begin(), calls.end(), [](const std::string& line) {
        return line.starts_with("Message 4 ") && line != "Message 4 0";
    });
    ASSERT_NE(opened, calls.end()) << output.standardError << readFile(record);
    EXPECT_NE(std::find(opened, calls.end(), "Message 4 0"), calls.end()) << readFile(record);
}

TEST_F(TestRunDebuggerTest, ADebuggerThatCannotStartEndsThePlayer) {
    const std::string text = "TITLE=Refused\r\n" +
                             key("STARTUPACTION", "SetVar \"[AppExitCode]\" \"7\"") +
                             "NEWPAGE=One\r\n";

    // With TOMELET_DEBUG_REFUSE=1 the recording debugger refuses to start.
    const ProcessOutput output = playTestRun(testRunPackage(text), "TOMELET_DEBUG_REFUSE=1");

    // Exit code 1 instead of the 7 the startup action would set shows that the player ended before
    // running that action.
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_NE(output.standardError.find("Unable to initialize debugger."), std::string::npos)
        << output.standardError;
    // The Keywords record is the last one, so nothing reaches the debugger after it refuses.
    EXPECT_EQ(linesOf(readFile(record)).back(), "Keywords 220");
}

// The project's debugger on the terminal: what an author sees, and the answer typed in.
TEST_F(DebuggerPlayerTest, TheDebuggerOnTheTerminalShowsTheRunAndTakesTheAnswer) {
    const std::string text = "TITLE=Terminal\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\n" +
                             key("STARTUPACTION", "SetVar \"[x]\" \"1\"|If \"[x]\" \"=\" \"2\"|"
                                                  "SetVar \"[x]\" \"2\"|EndIf|Bogus|"
                                                  "SetVar \"[AppExitCode]\" \"5\"") +
                             "NEWPAGE=One\r\n";
    const fs::path package = writePackage("terminal.pkg", text, false);
    // Each answer is piped to the prompt raised by Bogus, the fifth command. "s" stops the run
    // before [AppExitCode] is set, giving 0, while "c" goes on and sets it to 5.
    const struct {
        const char* answer;
        int exitCode;
    } cases[] = {{"s", 0}, {"c", 5}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.answer);
        const ProcessOutput output =
            run(std::string("printf '") + testCase.answer + "\\n' | " + headless() +
                    quoted(playerBinary) + " --debug-text " + quoted(package),
                folder_.path());
        EXPECT_EQ(output.exitCode, testCase.exitCode) << output.standardError;
        const std::vector<std::string> lines = linesOf(output.standardOutput);
        // [x] is 1, so the If "=" "2" is false: its body is listed as "  - " rather than "  > ",
        // and [x] keeps the value "1".
        for (const char* expected :
             {"Test run started.", "run 1: start-up", "  > SetVar \"[x]\" \"1\"",
              "[x] = \"1\" (created, global, Undefined)", "  > If \"[x]\" \"=\" \"2\"",
              "  - SetVar \"[x]\" \"2\"", "  > EndIf",
              "[LastError] I don't understand this command!",
              "Error in start-up, line 5: I don't understand this command!",
              "continue (c), stop this run (s) or stop everything (a)? ", "page 1 shows",
              "Test run ended."})
            EXPECT_TRUE(holds(lines, expected)) << expected << "\n" << output.standardOutput;
    }
}

} // namespace
} // namespace tomelet
