#include "engine/ActionEval.h"

#include "engine/ControlFlowCommands.h"
#include "engine/ScriptHost.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace tomelet {
namespace {

class RecordingHost final : public ScriptHost {
public:
    std::string_view subroutineScript() const override { return subroutines; }
    void showError(std::string_view text) override { errors.emplace_back(text); }
    void showFailure(std::string_view message) override { failures.emplace_back(message); }
    bool askToExit(std::string_view, std::string_view) override { return true; }
    void closeByScript() override { ++closeRequests; }
    bool escapeMayClose() const override { return true; }
    void restartIdleTimer() override { ++idleRestarts; }
    void setInputEnabled(bool) override {}

    std::string subroutines;
    std::vector<std::string> errors;
    std::vector<std::string> failures;
    int closeRequests = 0;
    int idleRestarts = 0;
};

class ActionEvalTest : public ::testing::Test {
protected:
    ActionEvalTest() {
        bindControlFlowCommands(registry);
        // Commands of this test, bound to commands that take one Text argument.
        registry.bind(CommandId::HelpTopic, [this](CommandCall& call) { probe(call); });
        registry.bind(CommandId::SystemSound, [](CommandCall& call) {
            throw std::runtime_error("failed: " + call.arguments[1]);
        });
    }

    void run(std::string_view script, std::uint8_t source = 1, std::string_view name = "Button",
             std::uint8_t flags = 0) {
        interpreter.RunScript(script, flags, source, name);
    }

    std::function<void(CommandCall&)> probe = [](CommandCall&) {};
    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    RecordingHost host;
    Interpreter interpreter{variables, registry, pump, host};
};

TEST_F(ActionEvalTest, EveryErrorCodeComposesItsReport) {
    const struct {
        int code;
        std::string text;
        long long number;
        std::string message;
    } cases[] = {
        {-1, "", 0, "This expression is missing a quotation mark."},
        {-2, "", 3, "This action requires 3 parameter(s)."},
        {-3, "", 0, "Loop action requires a variable."},
        {-4, "", 0, "I don't understand this command!"},
        {-5, "", 0, "Page change actions are not allowed here."},
        {-6, "Intro", 0, "\"Intro\"\rThis page does not exist."},
        {-7, "FileWrite", 0, "The FileWrite action cannot originate from a Web Browser link."},
        {-8, "", 0, "Action references a label that does not exist."},
        {-9, "", 0, "Action references a subroutine that does not exist."},
        {-10, "", 0, "This mathematical equation contains a syntax error."},
        {-11, "a.txt", 0, "\"a.txt\"\r\rThis file does not exist!"},
        {-12, "Twice", 0, "\"Twice\"\rA function with this name does not exist."},
        {-13, "", 0, "Invalid key"},
        {-14, "", 0, "Missing \"}\""},
        {-15, "XOR", 0, "XOR is not a valid operator."},
        {-16, "", 0, "Expression is missing an operator."},
        {-17, "", 0, "Invalid expression."},
        {-18, "", 0, "Page navigation is not allowed in single page test mode."},
        {-19, "", 0, "Exit action is not valid outside of loop."},
        {CommandNotAvailableCode, "Beep is not implemented in this player yet.", 0,
         "Beep is not implemented in this player yet."},
        {TooDeeplyNestedCode, "", 0,
         "Too many nested actions (limit " + std::to_string(MaximumRunNesting) + ")."},
        {-99, "", 0, "Syntax Error!"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ComposeErrorReport("WORD", row.code, row.text, row.number),
                  "WORD\r\r" + row.message)
            << row.code;
}

// The counter is found once a pass for reading and assigning: a pass that changes or deletes
// it must be seen by the next one.
TEST_F(ActionEvalTest, TheLoopCounterIsReadAfreshOnEveryPass) {
    std::string passes;
    bool deleted = false;
    probe = [&](CommandCall& call) {
        const std::string counter = call.variables.LookupVariable("i");
        passes += counter + " ";
        if (counter == "2" && !deleted) {
            deleted = true;
            call.variables.SetVariable("[i]", "");
        } else if (counter == "4") {
            call.variables.SetVariable("[I]", "8");
        }
    };
    run("Loop \"1\" \"9\" \"[i]\"\r\nHelpTopic \"x\"\r\nEndLoop\r\n");
    EXPECT_EQ(passes, "1 2 1 2 3 4 9 ");
    EXPECT_EQ(variables.LookupVariable("i"), "9");
    EXPECT_EQ(variables.LookupVariable("LastError"), "");
}

// A line's arguments are looked at once: those whose references hold no others are expanded
// in one pass on every run of the line. What the command receives must be what the general
// expansion makes of the same text, for every shape of text on either side of that line.
TEST_F(ActionEvalTest, ArgumentsExpandAsTheGeneralExpansionDoesWhateverTheirShape) {
    variables.SetVariable("[a]", "1");
    variables.SetVariable("[b]", "two");
    variables.SetVariable("[item1]", "first");
    const std::string texts[] = {"[a]",      "x[a]y[b]z", "[item[a]]", "[]x[a]",
                                 "a]b[a]",   "[a]b]",     "[unclosed", "![b]",
                                 "[#65][a]", "[missing]", "[a][a][a]", "plain"};
    for (const std::string& text : texts) {
        std::string received;
        probe = [&](CommandCall& call) { received = call.arguments[1]; };
        std::string expected = variables.ExpandVariables(text);
        if (expected.starts_with('!')) expected.erase(0, 1);
        // Twice: the second run takes the line as the first left it.
        for (int round = 0; round < 2; ++round) {
            received = "not run";
            run("HelpTopic \"" + text + "\"\r\n");
            EXPECT_EQ(received, expected) << text << " round " << round;
        }
    }
}

// A line kept from an earlier run reads its variables afresh: made, deleted, made local or
// changed by a message handled between two lines, the next execution sees it.
TEST_F(ActionEvalTest, AKeptLineSeesEveryChangeToItsVariablesSinceItsLastRun) {
    std::vector<std::string> seen;
    probe = [&](CommandCall& call) {
        if (call.arguments[1] != "local") {
            seen.push_back(call.arguments[1]);
            return;
        }
        call.variables.DefineVariable("[v]", "Undefined", "", true);
        call.variables.SetVariable("[v]", "local");
    };
    const std::string script = "HelpTopic \"<[v]>\"\r\nHelpTopic \"<[v]>\"\r\n";
    run(script);
    variables.SetVariable("[v]", "made");
    run(script);
    variables.SetVariable("[v]", "");
    run(script);
    // A local of the same name hides the global for its run only.
    variables.SetVariable("[v]", "global");
    run("HelpTopic \"<[v]>\"\r\nHelpTopic \"local\"\r\n" + script);
    run(script);
    // Changed by a posted message while the run goes on.
    pump.post([this] { variables.SetVariable("[v]", "posted"); });
    run(script);
    EXPECT_EQ(seen, (std::vector<std::string>{"<>", "<>", "<made>", "<made>", "<>", "<>",
                                              "<global>", "<local>", "<local>", "<global>",
                                              "<global>", "<global>", "<posted>"}));
}

// A web page's script may not escape its restrictions by starting another run: what it plays,
// calls or has a command start carries its origin; the probe runs only when allowed.
TEST_F(ActionEvalTest, RunsStartedByABrowserRunAreRefusedTheSameCommands) {
    host.subroutines = ":Sub\r\nHelpTopic \"sub\"\r\nFileRename \"a\" \"b\"\r\nHelpTopic \"after\"";
    std::vector<std::string> probed;
    std::vector<std::uint8_t> probedFlags;
    probe = [&](CommandCall& call) {
        probed.push_back(call.arguments[1]);
        probedFlags.push_back(call.run.flags());
        if (call.arguments[1] == "nested")
            interpreter.RunScript("LoadVariables \"x\"", 0, 1, "Nested");
    };
    const struct {
        const char* script;
        const char* refused;
    } cases[] = {
        {"PlayAction \"FileToVar 'a' 'v'|HelpTopic 'never'\"", "FileToVar"},
        {"GoSub \"Sub\"", "FileRename"},
        {"PlayAction \"GoSub 'Sub'\"", "FileRename"},
        {"HelpTopic \"nested\"", "LoadVariables"},
        {"MCICommand \"open\"", "MCICommand"},
        {"InternetGet \"http://127.0.0.1/\" \"[v]\" \"\"", "InternetGet"},
        {"DownloadFile \"http://127.0.0.1/\" \"a\" \"\"", "DownloadFile"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        // Quotes and line breaks inside a played script are written as character codes.
        std::string script;
        for (const char character : std::string_view(test.script))
            script += character == '\''  ? "[#34]"
                      : character == '|' ? "[#13][#10]"
                                         : std::string(1, character);
        variables.SetLastError("");
        probed.clear();
        probedFlags.clear();
        run(script, 20, "Browser", RunFromWebBrowser);
        EXPECT_NE(variables.LookupVariable("LastError")
                      .find("The " + std::string(test.refused) +
                            " action cannot originate from a Web Browser link."),
                  std::string::npos)
            << variables.LookupVariable("LastError");
        EXPECT_EQ(std::count(probed.begin(), probed.end(), "never"), 0);
        EXPECT_EQ(std::count(probed.begin(), probed.end(), "after"), 0);
        for (const std::uint8_t flags : probedFlags)
            EXPECT_TRUE(flags & RunFromWebBrowser);
    }
    // The same runs from anywhere else carry no such restriction.
    variables.SetLastError("");
    run("GoSub \"Sub\"");
    EXPECT_EQ(variables.LookupVariable("LastError").find("Web Browser"), std::string::npos);
}

// The variables that hold credentials or decide where data goes read as nothing to a web
// page's run and keep their values; the command that tried is refused like a refused command.
TEST_F(ActionEvalTest, ABrowserRunNeitherReadsNorChangesTheVariablesKeptFromPages) {
    variables.SetVariable("[MailUserPassword]", "secret");
    variables.SetVariable("[HTTPAgent]", "Player");
    host.subroutines = ":Agent\r\nHelpTopic \"[HttpAgent]\"";
    std::vector<std::string> probed;
    probe = [&](CommandCall& call) {
        probed.push_back(call.arguments[1]);
        if (call.arguments[1] == "change") call.variables.SetVariable("[MailUserPassword]", "x");
    };
    const struct {
        const char* script;
        const char* refused;
    } cases[] = {
        {"HelpTopic \"[MailUserPassword]\"", "HelpTopic"},
        {"HelpTopic \"change\"", "HelpTopic"},
        {"If \"[mailuserpassword]\" \"=\" \"secret\"\r\nHelpTopic \"guessed\"\r\nEndIf", "If"},
        {"GoSub \"Agent\"", "HelpTopic"},
        {"Loop \"1\" \"2\" \"[HTTPAgent]\"\r\nEndLoop", "Loop"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        variables.SetLastError("");
        run(test.script, 20, "Browser", RunFromWebBrowser);
        EXPECT_NE(variables.LookupVariable("LastError")
                      .find("The " + std::string(test.refused) +
                            " action cannot originate from a Web Browser link."),
                  std::string::npos)
            << variables.LookupVariable("LastError");
    }
    EXPECT_EQ(probed, std::vector<std::string>{"change"});
    EXPECT_EQ(variables.LookupVariable("MailUserPassword"), "secret");
    EXPECT_EQ(variables.LookupVariable("HTTPAgent"), "Player");
    // The publication's own scripts reach them as always.
    variables.SetLastError("");
    run("HelpTopic \"[MailUserPassword]\"\r\nHelpTopic \"change\"");
    EXPECT_EQ(variables.LookupVariable("LastError"), "");
    EXPECT_EQ(probed.back(), "change");
    EXPECT_EQ(variables.LookupVariable("MailUserPassword"), "x");
}

// A page's run may use some commands only as far as their check allows; the check is asked
// for its runs alone.
TEST_F(ActionEvalTest, CheckedCommandsAreRefusedToBrowserRunsWhereTheirCheckSays) {
    std::vector<std::string> opened;
    registry.bind(CommandId::InternetLink,
                  [&](CommandCall& call) { opened.push_back(call.arguments[1]); });
    int asked = 0;
    registry.bindWebBrowserCheck(CommandId::InternetLink, [&](const CommandCall& call) {
        ++asked;
        return call.arguments[1] == "file:///etc/passwd";
    });
    run("InternetLink \"file:///etc/passwd\"", 20, "Browser", RunFromWebBrowser);
    EXPECT_NE(variables.LookupVariable("LastError")
                  .find("The InternetLink action cannot originate from a Web Browser link."),
              std::string::npos);
    run("InternetLink \"https://example.org/\"", 20, "Browser", RunFromWebBrowser);
    EXPECT_EQ(asked, 2);
    run("InternetLink \"file:///etc/passwd\"");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/", "file:///etc/passwd"}));
}

// What a page's command runs itself carries the page's restrictions; the script of an event
// it sets off (a page change, an object's action) is the author's and runs as given.
TEST_F(ActionEvalTest, EventScriptsABrowserRunSetsOffRunAsTheAuthorsOwn) {
    std::map<std::string, std::uint8_t> flags;
    probe = [&](CommandCall& call) {
        flags[call.arguments[1]] = call.run.flags();
        if (call.arguments[1] == "event")
            interpreter.RunEventScript("HelpTopic \"in event\"", 0, 50, 0, "Page");
        if (call.arguments[1] == "played")
            interpreter.RunScript("HelpTopic \"in played\"", 0, 0, "PlayAction");
    };
    run("HelpTopic \"event\"\r\nHelpTopic \"played\"", 20, "Browser", RunFromWebBrowser);
    ASSERT_EQ(flags.size(), 4u);
    EXPECT_EQ(flags["in event"] & RunFromWebBrowser, 0);
    EXPECT_NE(flags["in played"] & RunFromWebBrowser, 0);
}

TEST_F(ActionEvalTest, AReportedErrorSetsLastErrorShowsItAndEndsOnlyThatRun) {
    probe = [](CommandCall& call) { call.run.ReportError(-12, "Sum", 0); };
    run("HelpTopic \"x\"\r\nGoSub \"next\"");
    EXPECT_EQ(variables.LookupVariable("LastError"),
              "HELPTOPIC\r\r\"Sum\"\rA function with this name does not exist.");
    EXPECT_EQ(host.errors, std::vector<std::string>{variables.LookupVariable("LastError")});
}

TEST_F(ActionEvalTest, ErrorDisplayOffKeepsTheDialogClosed) {
    interpreter.setErrorDisplay(false);
    run("Bogus");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(variables.LookupVariable("LastError"), "BOGUS\r\rI don't understand this command!");
}

TEST_F(ActionEvalTest, LocalVariablesBelongToTheRunThatMadeThem) {
    variables.DefineVariable("[place]", "String", "", true);
    variables.SetVariable("[place]", "outer");
    std::vector<std::string> seen;
    probe = [&](CommandCall& call) {
        if (call.arguments[1] == "define") {
            call.variables.DefineVariable("[place]", "String", "", true);
            call.variables.SetVariable("[place]", "inner");
        }
        seen.push_back(call.variables.LookupVariable("place"));
    };
    run("HelpTopic \"look\"\r\nHelpTopic \"define\"\r\nPlayAction \"HelpTopic [#34]look[#34]\"");
    EXPECT_EQ(seen, (std::vector<std::string>{"", "inner", ""}));
    EXPECT_EQ(variables.LookupVariable("place"), "outer");
}

TEST_F(ActionEvalTest, AFailingCommandEndsItsRunWhichIsCleanedUpAsAfterANormalEnd) {
    variables.DefineVariable("[place]", "String", "", true);
    variables.SetVariable("[place]", "outer");
    host.subroutines = ":Fail\r\nSuspend \"True\"\r\nSystemSound \"boom\"\r\nHelpTopic \"never\"";
    std::vector<std::string> probes;
    probe = [&](CommandCall& call) { probes.push_back(call.arguments[1]); };
    run("GoSub \"Fail\"\r\nHelpTopic \"caller\"", 0, "");
    EXPECT_EQ(host.failures, std::vector<std::string>{"failed: boom"});
    EXPECT_EQ(probes, std::vector<std::string>{"caller"});
    EXPECT_EQ(interpreter.suspendCount(), 0);
    EXPECT_EQ(interpreter.runsAlive(), 0u);
    EXPECT_EQ(variables.LookupVariable("place"), "outer");
}

TEST_F(ActionEvalTest, AFailureInAnEventScriptClearsItsSelf) {
    run("SystemSound \"boom\"", 3, "Slider");
    EXPECT_EQ(interpreter.selfName(), "");
    EXPECT_EQ(host.failures.size(), 1u);
}

TEST_F(ActionEvalTest, RunsCountTheRunsAliveAndRestartTheIdleTimerPerLine) {
    std::vector<std::uint32_t> alive;
    probe = [&](CommandCall&) { alive.push_back(interpreter.runsAlive()); };
    run("HelpTopic \"a\"\r\nPlayAction \"HelpTopic [#34]b[#34]\"\r\n\r\n.comment");
    EXPECT_EQ(alive, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(interpreter.runsAlive(), 0u);
    EXPECT_EQ(host.idleRestarts, 5);
}

TEST_F(ActionEvalTest, ANewWindowEndsEveryRunOnTheStackAtItsNextLine) {
    std::vector<std::string> probes;
    probe = [&](CommandCall& call) {
        probes.push_back(call.arguments[1]);
        if (call.arguments[1] == "renew") interpreter.renew();
    };
    host.subroutines = ":Inner\r\nHelpTopic \"renew\"\r\nHelpTopic \"inner after\"";
    run("GoSub \"Inner\"\r\nHelpTopic \"outer after\"");
    EXPECT_EQ(probes, std::vector<std::string>{"renew"});
    run("HelpTopic \"fresh\"");
    EXPECT_EQ(probes.back(), "fresh");
}

TEST_F(ActionEvalTest, TheStopFlagEndsEveryRunAtItsNextLine) {
    std::vector<std::string> probes;
    probe = [&](CommandCall& call) {
        probes.push_back(call.arguments[1]);
        interpreter.setStopFlag();
    };
    run("PlayAction \"HelpTopic [#34]inner[#34][#13][#10]HelpTopic [#34]x[#34]\"\r\nHelpTopic "
        "\"outer\"");
    EXPECT_EQ(probes, std::vector<std::string>{"inner"});
}

TEST_F(ActionEvalTest, ExitAsksTheHostToClose) {
    run("Exit \"\" \"\"\r\nExit \"Title\" \"\"");
    EXPECT_EQ(host.closeRequests, 2);
}

// The same text runs from its kept parse; the commands it names are looked up again once the
// registry has changed, never read from records that are gone.
TEST_F(ActionEvalTest, AScriptRunAgainFindsTheCommandsTheRegistryHoldsNow) {
    const std::string script = "Extra \"x\"";
    run(script);
    EXPECT_EQ(variables.LookupVariable("LastError"), "EXTRA\r\rI don't understand this command!");
    ActionGroupRec& plugIn =
        registry.RegisterGroup("Extras", "extras.so", nullptr, GroupKind::PlugIn);
    registry.AddAction(plugIn, 1, "Extra", {ArgumentKind::Text}, 1, 1);
    run(script);
    EXPECT_EQ(variables.LookupVariable("LastError"), "EXTRA\r\rThe plug-in Extras is not loaded.");
    registry.RemoveGroup(plugIn);
    run(script);
    EXPECT_EQ(variables.LookupVariable("LastError"), "EXTRA\r\rI don't understand this command!");
}

// Each pass plays a text of its own: whatever parses the interpreter keeps or drops meanwhile,
// the running loop's own parse stays.
TEST_F(ActionEvalTest, ARunKeepsItsParseWhileManyOtherScriptsArePlayed) {
    std::vector<std::string> probes;
    probe = [&](CommandCall& call) { probes.push_back(call.arguments[1]); };
    run("Loop \"1\" \"600\" \"[i]\"\r\nPlayAction \"HelpTopic [#34][i][#34]\"\r\nEndLoop\r\n"
        "HelpTopic \"after\"");
    ASSERT_EQ(probes.size(), 601u);
    EXPECT_EQ(probes[599], "600");
    EXPECT_EQ(probes[600], "after");
}

// A long script played as a variable's text: its loop closes over every line, a jump finds
// its label past them, and each line gets its own arguments.
TEST_F(ActionEvalTest, AVeryLongPlayedScriptRunsEveryLine) {
    constexpr int BodyLines = 50'000;
    std::string script = "Loop \"1\" \"2\" \"[i]\"\r\n";
    for (int line = 1; line <= BodyLines; ++line)
        script += "HelpTopic \"[i]-" + std::to_string(line) + "\"\r\n";
    script += "EndLoop\r\nGotoLine \"end\"\r\nHelpTopic \"skipped\"\r\n:end\r\nHelpTopic \"last\"";
    variables.SetVariable("script", script);
    std::vector<std::string> probes;
    probe = [&](CommandCall& call) { probes.push_back(call.arguments[1]); };
    run("PlayAction \"[script]\"");
    ASSERT_EQ(probes.size(), std::size_t(2 * BodyLines + 1));
    EXPECT_EQ(probes[0], "1-1");
    EXPECT_EQ(probes[BodyLines - 1], "1-50000");
    EXPECT_EQ(probes[BodyLines], "2-1");
    EXPECT_EQ(probes[2 * BodyLines - 1], "2-50000");
    EXPECT_EQ(probes.back(), "last");
    EXPECT_TRUE(host.errors.empty());
}

// Only the run that would start a run past the limit fails; every level below it goes on with
// its next line, and so does the script that started the recursion.
TEST_F(ActionEvalTest, PassingTheNestingLimitEndsOnlyTheFailingRun) {
    host.subroutines = ":Deep\r\nGoSub \"Deep\"\r\nHelpTopic \"returned\"";
    std::vector<int> levels;
    probe = [&](CommandCall&) { levels.push_back(interpreter.nesting()); };
    run("GoSub \"Deep\"\r\nHelpTopic \"after\"");
    EXPECT_EQ(host.errors,
              std::vector<std::string>{"GOSUB\r\r" + ErrorMessage(TooDeeplyNestedCode)});
    // Levels 2 to the limit ran the subroutine; the deepest failed, the others returned.
    ASSERT_EQ(levels.size(), std::size_t(MaximumRunNesting - 1));
    EXPECT_EQ(levels.front(), MaximumRunNesting - 1);
    EXPECT_EQ(levels.back(), 1);
    EXPECT_EQ(interpreter.nesting(), 0);
}

// A script that calls itself twice per call would take 2^limit calls to end if every level
// went on: once the limit has been reached again and again, every run but the outermost
// ends. The error is reported once. Also runs in the sanitizer build, whose frames are far
// larger: the limit must hold there.
TEST_F(ActionEvalTest, EndlessRecursionEndsAndTheOutermostRunGoesOn) {
    host.subroutines = ":Deep\r\nGoSub \"Deep\"\r\nPlayAction \"GoSub [#34]Deep[#34]\"";
    std::vector<int> levels;
    probe = [&](CommandCall&) { levels.push_back(interpreter.nesting()); };
    run("PlayAction \"GoSub [#34]Deep[#34]\"\r\nHelpTopic \"after\"");
    EXPECT_EQ(host.errors,
              std::vector<std::string>{"GOSUB\r\r" + ErrorMessage(TooDeeplyNestedCode)});
    EXPECT_EQ(levels, std::vector<int>{1});
    EXPECT_EQ(interpreter.nesting(), 0);
    // The next event starts afresh: its own recursion reports again.
    run("PlayAction \"GoSub [#34]Deep[#34]\"");
    EXPECT_EQ(host.errors.size(), 2u);
}

// Nested runs share the thread's stack. The levels the limit allows, measured through GoSub
// and through PlayAction in this build (the sanitizer build's frames are several times
// larger), must fit in the stack with room left for the command the deepest run carries out.
TEST_F(ActionEvalTest, TheDeepestNestingFitsInTheStack) {
    constexpr std::uintptr_t RoomForTheDeepestCommand = std::uintptr_t(1) << 20;
    rlimit stack{};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &stack), 0);
    const std::uintptr_t stackBytes =
        stack.rlim_cur == RLIM_INFINITY ? std::uintptr_t(8) << 20 : stack.rlim_cur;
    std::map<int, std::uintptr_t> frames;
    probe = [&](CommandCall&) {
        frames[interpreter.nesting()] =
            reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    };
    const auto bytesPerLevel = [&] {
        const std::uintptr_t used = frames.at(2) - frames.at(MaximumRunNesting);
        return used / std::uintptr_t(MaximumRunNesting - 2);
    };
    host.subroutines = ":Deep\r\nHelpTopic \"x\"\r\nGoSub \"Deep\"";
    run("GoSub \"Deep\"");
    const std::uintptr_t goSubLevel = bytesPerLevel();
    frames.clear();
    variables.SetVariable("again", "HelpTopic \"x\"\r\nPlayAction \"[again]\"");
    run("PlayAction \"[again]\"");
    const std::uintptr_t playActionLevel = bytesPerLevel();
    RecordProperty("GoSubBytesPerLevel", std::to_string(goSubLevel));
    RecordProperty("PlayActionBytesPerLevel", std::to_string(playActionLevel));
    EXPECT_LE(std::max(goSubLevel, playActionLevel) * MaximumRunNesting + RoomForTheDeepestCommand,
              stackBytes)
        << "GoSub " << goSubLevel << ", PlayAction " << playActionLevel << " bytes a level";
}

TEST_F(ActionEvalTest, EventsThatWouldPassTheLimitAreRefused) {
    int posts = 0;
    std::function<void()> postAgain = [&] {
        if (++posts < 2 * MaximumRunNesting) pump.post(postAgain);
        run("HelpTopic \"x\"\r\nHelpTopic \"y\"");
    };
    pump.post(postAgain);
    run("HelpTopic \"a\"\r\nHelpTopic \"b\"");
    EXPECT_EQ(host.errors, std::vector<std::string>{ErrorMessage(TooDeeplyNestedCode)});
    EXPECT_EQ(interpreter.nesting(), 0);
}

} // namespace
} // namespace tomelet
