/*
 * Checks DebuggerLink, which loads the debugger library from a folder and hands it the command
 * keywords when it starts. Set as the Interpreter's observer, the link then reports each script
 * line, variable change, nested run and error. The library built for these tests records every
 * call it receives as one text line and gives scripted answers. The fixture reaches the library's
 * test functions through a second handle on the same library. Each error report holds the host
 * while the debugger answers, and the answer lets the run go on, stops the current run, or stops
 * everything through a close request.
 */
#include "engine/DebuggerLink.h"

#include "BuildFolders.h"
#include "engine/ActionEval.h"
#include "engine/ControlFlowCommands.h"
#include "engine/FunctionCommands.h"
#include "engine/VariableStore.h"
#include "platform/DynamicLibrary.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/support/SilentScriptHost.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// The folder where the build places the recording debugger library.
const std::string debuggerFolder = std::string(TOMELET_BINARY_DIR) + "/test-debugger";

// Host that records errors, break points and close requests instead of showing them, and forwards
// holds to an optional callback.
class ClosingHost final : public testing::SilentScriptHost {
public:
    void showError(std::string_view text) override { errors.emplace_back(text); }
    void closeByScript() override { ++closeRequests; }
    void showBreakPoint(std::string_view text) override { breakPoints.emplace_back(text); }
    // With no callback set, a hold is ignored.
    void holdForDebugger(bool held) override {
        if (onHold) onHold(held);
    }

    std::function<void(bool held)> onHold;
    std::vector<std::string> errors;
    std::vector<std::string> breakPoints;
    int closeRequests = 0;
};

// A test run with the recording debugger attached: the calls it received, one a line.
class DebuggerLinkTest : public ::testing::Test {
protected:
    // Binds the control-flow and function commands so If, Loop and Call can run; the test run's
    // folder is where the later Call finds fails.fn.
    DebuggerLinkTest() {
        bindControlFlowCommands(registry);
        bindFunctionCommands(registry);
        // A command of the tests' own that does nothing: HelpTopic takes one Text argument.
        registry.bind(CommandId::HelpTopic, [](CommandCall&) {});
        interpreter.setTestRun(true, folder.path().string());
    }

    // The log is cleared before and after the start, so each test sees only calls made after
    // setup, not the Start and Keyword lines.
    void SetUp() override {
        ASSERT_TRUE(recorder.loaded()) << recorder.error();
        clear();
        std::string error;
        link = DebuggerLink::start(debuggerFolder, {1, 2, 2}, registry, error);
        ASSERT_TRUE(link) << error;
        interpreter.setObserver(link.get());
        clear();
    }

    // link is declared after interpreter and so is destroyed first; detaching it here leaves the
    // interpreter no pointer to a destroyed observer.
    void TearDown() override { interpreter.setObserver(nullptr); }

    // Each helper looks up a library export by name and calls it through a cast to its signature;
    // the name and signature must match what the recording library exports.
    void clear() { reinterpret_cast<void (*)()>(recorder.symbol("tlTestClear"))(); }
    void answer(const char* answers) {
        reinterpret_cast<void (*)(const char*)>(recorder.symbol("tlTestSetAnswers"))(answers);
    }
    // Splits the recorded text at line ends, one call per element.
    std::vector<std::string> calls() {
        const char* text =
            reinterpret_cast<const char* (*)()>(recorder.symbol("tlTestRecordedCalls"))();
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    testing::TemporaryFolder folder;
    // The test's own hold on the library keeps what it recorded over a link's end.
    DynamicLibrary recorder{debuggerFolder + "/" + DebuggerLink::LibraryName};
    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    ClosingHost host;
    // Built from the members above it, which C++ constructs first because they are declared first.
    Interpreter interpreter{variables, registry, pump, host};
    std::unique_ptr<DebuggerLink> link;
};

// Resetting the link ends it with a single Stop. A fresh start sends a Start line, one Keyword
// line per keyword and a closing Keywords line.
TEST_F(DebuggerLinkTest, StartHandsOverTheKeywordsAndStopEndsIt) {
    interpreter.setObserver(nullptr);
    link.reset();
    EXPECT_EQ(calls(), std::vector<std::string>{"Stop"});
    clear();
    std::string error;
    link = DebuggerLink::start(debuggerFolder, {1, 2, 2}, registry, error);
    ASSERT_TRUE(link) << error;
    const std::vector<std::string> expected = {
        "Start mode=2 callbacks=1", "Keyword ELSE",     "Keyword ENDIF",
        "Keyword ENDWHILE",         "Keyword ENDLOOP",  "Keyword DEBUGOFF",
        "Keyword DEBUGON",          "Keyword GotoPage", "Keywords 220"};
    EXPECT_EQ(calls(), expected);
}

// Each line as it passed: executed (1), passed over while skipping (0), comment or label (3);
// the variables as they change; nothing between DebugOff and DebugOn.
TEST_F(DebuggerLinkTest, ARunReportsItsLinesAndVariables) {
    interpreter.RunScript(":Top\r\n"
                          "If \"1\" \"=\" \"2\"\r\n"
                          "HelpTopic \"skipped\"\r\n"
                          "Else\r\n"
                          "Loop \"1\" \"1\" \"[i]\"\r\n"
                          "EndLoop\r\n"
                          "EndIf\r\n"
                          "DebugOff\r\n"
                          "HelpTopic \"not traced\"\r\n"
                          "DebugOn\r\n"
                          "\r\n"
                          ".done\r\n",
                          0, 52, "Start");
    // Each traced line gives an AddAction with its kind and text, then an ActionComplete with its
    // number out of 12.
    const std::vector<std::string> expected = {
        "AddAction 1 4 (null)",
        "ActionStart 1 Start 26 52",
        "AddAction 1 3 :Top",
        "ActionComplete 1 Start line 1 of 12",
        "AddAction 1 1 If \"1\" \"=\" \"2\"",
        "ActionComplete 1 Start line 2 of 12",
        "AddAction 1 0 HelpTopic \"skipped\"",
        "ActionComplete 1 Start line 3 of 12",
        "AddAction 1 1 Else",
        "ActionComplete 1 Start line 4 of 12",
        "SetVar 0 i=1 global U",
        "AddAction 1 1 Loop \"1\" \"1\" \"[i]\"",
        "ActionComplete 1 Start line 5 of 12",
        "AddAction 1 1 EndLoop",
        "ActionComplete 1 Start line 6 of 12",
        "AddAction 1 1 Loop \"1\" \"1\" \"[i]\"",
        "ActionComplete 1 Start line 5 of 12",
        "AddAction 1 1 EndLoop",
        "ActionComplete 1 Start line 6 of 12",
        "AddAction 1 1 EndIf",
        "ActionComplete 1 Start line 7 of 12",
        "AddAction 1 1 DebugOn",
        "ActionComplete 1 Start line 10 of 12",
        "AddAction 1 3 .done",
        "ActionComplete 1 Start line 12 of 12",
    };
    EXPECT_EQ(calls(), expected);
}

// The debugger's answers: go on, stop the run, stop everything; a nested run is announced
// without a new event, its locals come and go, and errors reach [LastError] without the word.
TEST_F(DebuggerLinkTest, ErrorsAndBreakPointsFollowTheDebuggersAnswer) {
    // The function declares one Text parameter P and fails on its first line, so its second line
    // shows whether the answer 1 ends only that run.
    std::ofstream(folder / "fails.fn") << "{Tomelet Function}\r\nParam=[P]|Text\r\n{End}\r\n"
                                          "Bogus \"[P]\"\r\nHelpTopic \"not reached\"\r\n";
    // One answer per error report, in order: go on after Bogus, go on after the break point, stop
    // the function's run, stop everything.
    answer("0,0,1,3");
    std::vector<std::string> holds;
    // When a hold is released, the last recorded call is kept cut to 11 characters, the length of
    // "ErrorReport", which shows the report was made while the hold was on.
    host.onHold = [&](bool held) {
        const std::vector<std::string> made = calls();
        if (!held && !made.empty()) holds.push_back(made.back().substr(0, 11));
        holds.emplace_back(held ? "hold" : "release");
    };
    interpreter.RunScript("Bogus\r\n"
                          "DebugBreakPoint \"look here\"\r\n"
                          "Call \"fails.fn\" \"v\"\r\n"
                          "Bogus\r\n"
                          "HelpTopic \"not reached\"\r\n",
                          0, 52, "Start");
    const std::string unknown = "I don't understand this command!";
    // The nested run gets its own ActionStart with number 2. P is reported as it takes the
    // argument and again after the call returns. Nothing after a stopping answer is traced.
    const std::vector<std::string> expected = {
        "AddAction 1 4 (null)",
        "ActionStart 1 Start 26 52",
        "AddAction 1 2 " + unknown,
        "SetVar 0 LastError=" + unknown + " global U",
        "ErrorReport Start breakpoint=0 line=1 source=52 answer=0: " + unknown,
        "AddAction 1 1 Bogus",
        "ActionComplete 1 Start line 1 of 5",
        "ErrorReport Start breakpoint=1 line=2 source=52 answer=0: look here",
        "AddAction 1 1 DebugBreakPoint \"look here\"",
        "ActionComplete 1 Start line 2 of 5",
        "ActionStart 2 fails.fn 26 60",
        "SetVar 0 P= local U",
        "SetVar 2 P=v local U",
        "AddAction 2 2 " + unknown,
        "ErrorReport fails.fn breakpoint=0 line=1 source=60 answer=1: " + unknown,
        "AddAction 2 1 Bogus \"[P]\"",
        "ActionComplete 2 fails.fn line 1 of 2",
        "SetVar 1 P=v local U",
        "AddAction 1 1 Call \"fails.fn\" \"v\"",
        "ActionComplete 1 Start line 3 of 5",
        "AddAction 1 2 " + unknown,
        "ErrorReport Start breakpoint=0 line=4 source=52 answer=3: " + unknown,
        "AddAction 1 1 Bogus",
        "ActionComplete 1 Start line 4 of 5",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(variables.LookupVariable("LastError"), unknown);
    // With the link attached, errors go to the debugger and none reach the host's showError.
    EXPECT_TRUE(host.errors.empty());
    // The publication is held for exactly the time of each report.
    EXPECT_EQ(holds, (std::vector<std::string>{"hold", "ErrorReport", "release", "hold",
                                               "ErrorReport", "release", "hold", "ErrorReport",
                                               "release", "hold", "ErrorReport", "release"}));
    // The answer 3 makes one close request to the host and sets the interpreter's stop flag.
    EXPECT_EQ(host.closeRequests, 1);
    EXPECT_TRUE(interpreter.stopFlag());
}

// When the first line is DebugOff, no ActionStart is sent; the empty script name leaves two spaces
// in the ActionComplete line.
TEST_F(DebuggerLinkTest, AScriptBeginningWithDebugOffIsNotAnnounced) {
    interpreter.RunScript("DebugOff\r\nLoop \"1\" \"1\" \"[i]\"\r\nDebugOn\r\n", 0, 54, "");
    const std::vector<std::string> expected = {
        "AddAction 1 4 (null)",
        "SetVar 0 i=1 global U",
        "AddAction 1 1 DebugOn",
        "ActionComplete 1  line 3 of 3",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(DebuggerLinkTest, TheDebuggerMayPassOverLines) {
    // Sets the recording library to answer with a skip; it is set back after the run so other
    // tests get ordinary answers.
    reinterpret_cast<void (*)(int, int)>(recorder.symbol("tlTestSkipAfter"))(1, 1);
    interpreter.RunScript("HelpTopic \"1\"\r\nHelpTopic \"2\"\r\nLoop \"1\" \"1\" \"[i]\"\r\n"
                          "HelpTopic \"4\"\r\n",
                          0, 52, "Start");
    reinterpret_cast<void (*)(int, int)>(recorder.symbol("tlTestSkipAfter"))(0, 0);
    // The line after the next one read is passed over: line 3 never runs.
    EXPECT_EQ(variables.LookupVariable("i"), "");
    std::vector<std::string> lines;
    for (const std::string& call : calls())
        if (call.starts_with("ActionComplete")) lines.push_back(call);
    const std::vector<std::string> expected = {"ActionComplete 1 Start line 1 of 4",
                                               "ActionComplete 1 Start line 2 of 4",
                                               "ActionComplete 1 Start line 4 of 4"};
    EXPECT_EQ(lines, expected);
}

// Without an observer nothing reaches the recorder, and once setTestRun(false) is called the break
// point is no longer shown.
TEST_F(DebuggerLinkTest, WithoutTheLinkABreakPointShowsOnlyInATestRun) {
    interpreter.setObserver(nullptr);
    interpreter.RunScript("DebugBreakPoint \"in a test run\"\r\n", 0, 52, "Start");
    interpreter.setTestRun(false);
    interpreter.RunScript("DebugBreakPoint \"in a normal run\"\r\n", 0, 52, "Start");
    EXPECT_EQ(host.breakPoints, std::vector<std::string>{"in a test run"});
    EXPECT_TRUE(calls().empty());
}

// An empty folder has no library, so the error names the library file. With TOMELET_DEBUG_REFUSE
// set, the library loads but start fails with an error saying it answered false. The variable is
// removed right after so later starts succeed.
TEST(DebuggerLinkStartTest, ALibraryThatCannotStartIsReported) {
    CommandRegistry registry;
    testing::TemporaryFolder empty;
    std::string error;
    EXPECT_FALSE(DebuggerLink::start(empty.path().string(), {}, registry, error));
    EXPECT_NE(error.find("TLDebug.so"), std::string::npos) << error;

    setenv("TOMELET_DEBUG_REFUSE", "1", 1);
    error.clear();
    EXPECT_FALSE(DebuggerLink::start(debuggerFolder, {}, registry, error));
    unsetenv("TOMELET_DEBUG_REFUSE");
    EXPECT_NE(error.find("answered false"), std::string::npos) << error;
}

} // namespace
} // namespace tomelet
