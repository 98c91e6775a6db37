#include "engine/ScriptErrors.h"
#include "tests/support/TestFiles.h"
#include "tests/tools/ScriptRunnerFixture.h"

#include <chrono>
#include <stdexcept>

namespace tomelet::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t ClickSource = 1;

class ScriptRunnerEventsTest : public ScriptRunnerTest {
protected:
    // An object's event script, posted as the window would post it.
    void postEvent(std::string script, std::string object,
                   PostedMessageKind kind = PostedMessageKind::Work) {
        runner.pump().post(
            [this, script = std::move(script), object = std::move(object)] {
                runner.interpreter().RunScript(script, 0, ClickSource, object);
            },
            kind);
    }
};

TEST_F(ScriptRunnerEventsTest, EventsPostedDuringALoopRunBetweenItsLinesNewestFirst) {
    // The first event posts a second one, which runs inside the first between its lines. [Self]
    // is cleared, not restored, when the second one ends.
    runner.pump().post([this] {
        postEvent(scriptLines({R"(SetVar "[log]" "![log]B([Self]) ")"}), "Second");
        runner.interpreter().RunScript(scriptLines({R"(SetVar "[log]" "![log]A1([Self]) ")",
                                                    R"(SetVar "[log]" "![log]A2([Self]) ")"}),
                                       0, ClickSource, "First");
    });
    run(scriptLines(
        {R"(Loop "1" "2" "[i]")", R"(  SetVar "[log]" "![log]o[i]([Self]) ")", "EndLoop"}));
    EXPECT_EQ(variable("log"), "A1(First) B(Second) A2() o1() o2() ");
}

TEST_F(ScriptRunnerEventsTest, NoMessageIsHandledBeforeTheFirstLine) {
    postEvent(scriptLines({R"(SetVar "[seen]" "![phase]")"}), "Button");
    run(scriptLines({R"(SetVar "[phase]" "first line ran")", R"(SetVar "[phase]" "second")"}));
    EXPECT_EQ(variable("seen"), "first line ran");
}

TEST_F(ScriptRunnerEventsTest, SelfIsClearedAfterAnEventEvenWhenAnOuterScriptHadSetIt) {
    postEvent(scriptLines({R"(SetVar "[inner]" "![Self]")"}), "Inner");
    runner.interpreter().RunScript(
        scriptLines({R"(SetVar "[before]" "![Self]")", R"(SetVar "[after]" "![Self]")"}), 0,
        ClickSource, "Outer");
    EXPECT_EQ(variable("before"), "Outer");
    EXPECT_EQ(variable("inner"), "Inner");
    EXPECT_EQ(variable("after"), "");
    EXPECT_EQ(runner.interpreter().selfName(), "");
}

TEST_F(ScriptRunnerEventsTest, WindowEventsDoNotSetSelf) {
    runner.interpreter().RunScript(scriptLines({R"(SetVar "[s]" "![Self]")"}), 0, 54, "Activate");
    EXPECT_EQ(variable("s"), "");
}

TEST_F(ScriptRunnerEventsTest, SuspendedRunsHandleNoMessages) {
    postEvent(scriptLines({R"(SetVar "[seen]" "![phase]")"}), "Button");
    run(scriptLines({R"(Suspend "True")", R"(SetVar "[phase]" "suspended")",
                     R"(SetVar "[phase]" "still")", R"(Suspend "False+NOBUFFER")",
                     R"(SetVar "[phase]" "released")"}));
    EXPECT_EQ(variable("seen"), "still");
    EXPECT_EQ(runner.interpreter().suspendCount(), 0);
}

TEST_F(ScriptRunnerEventsTest, ReleasingTheSuspensionDropsBufferedInputUnlessNoBuffer) {
    for (const std::string_view release : {"False", "Off+NOBUFFER"}) {
        runner.variables().SetVariable("[clicked]", "");
        postEvent(scriptLines({R"(SetVar "[clicked]" "yes")"}), "Button", PostedMessageKind::Input);
        run(scriptLines({R"(Suspend "Yes")", R"(SetVar "[x]" "1")",
                         "Suspend \"" + std::string(release) + "\"", R"(SetVar "[x]" "2")"}));
        EXPECT_EQ(variable("clicked"), release == "False" ? "" : "yes") << release;
    }
}

TEST_F(ScriptRunnerEventsTest, ASuspendedRunStillHandlesEscapeWhenEscapeMayClose) {
    runner.pump().post([this] { runner.closeByScript(); }, PostedMessageKind::EscapeKey);
    run(scriptLines({R"(Suspend "True")", R"(SetVar "[a]" "1")", R"(SetVar "[b]" "2")"}));
    EXPECT_TRUE(runner.closed());
    EXPECT_EQ(variable("a"), "");
}

TEST_F(ScriptRunnerEventsTest, AnEscapeWhileSuspendedIsHandledAloneAndPostedWorkWaits) {
    postEvent(scriptLines({R"(SetVar "[seen]" "![phase]")"}), "Button");
    runner.pump().post(
        [this] {
            runner.variables().SetVariable("[escaped]",
                                           "at " + runner.variables().LookupVariable("[phase]"));
        },
        PostedMessageKind::EscapeKey);
    run(scriptLines({R"(Suspend "True")", R"(SetVar "[phase]" "suspended")",
                     R"(SetVar "[phase]" "still")", R"(Suspend "False+NOBUFFER")",
                     R"(SetVar "[phase]" "released")"}));
    EXPECT_EQ(variable("escaped"), "at ");
    EXPECT_EQ(variable("seen"), "still") << "the posted script waited for the suspension's end";
}

TEST_F(ScriptRunnerEventsTest, ASuspendedRunIgnoresEscapeWhenEscapeMayNotClose) {
    runner.pump().post([this] { runner.closeByScript(); }, PostedMessageKind::EscapeKey);
    run("ALLOWESC=No\r\nSTARTUPACTION=" +
        publicationLines({R"(Suspend "True")", R"(SetVar "[a]" "1")", R"(SetVar "[b]" "2")"}) +
        "\r\n");
    EXPECT_EQ(variable("b"), "2");
}

TEST_F(ScriptRunnerEventsTest, RunsStartedSuspendedHoldASuspensionUntilTheyEnd) {
    postEvent(scriptLines({R"(SetVar "[seen]" "![phase]")"}), "Button");
    runner.interpreter().RunScript(
        scriptLines({R"(SetVar "[phase]" "one")", R"(SetVar "[phase]" "two")"}), RunStartsSuspended,
        ClickSource, "Suspended");
    EXPECT_EQ(variable("seen"), "");
    EXPECT_EQ(runner.interpreter().suspendCount(), 0);
}

TEST_F(ScriptRunnerEventsTest, APositiveDelayKeepsHandlingMessages) {
    bool duringTheRun = false;
    runner.pump().postAfter(20ms, [&] { duringTheRun = runner.interpreter().runsAlive() == 1; });
    const auto start = std::chrono::steady_clock::now();
    run(scriptLines({R"(Delay "150")"}));
    EXPECT_TRUE(duringTheRun);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
}

TEST_F(ScriptRunnerEventsTest, ANegativeDelayHandlesNoMessage) {
    bool duringTheRun = true;
    runner.pump().postAfter(10ms, [&] { duringTheRun = runner.interpreter().runsAlive() == 1; });
    const auto start = std::chrono::steady_clock::now();
    run(scriptLines({R"(Delay "-80")"}));
    EXPECT_FALSE(duringTheRun);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);
}

TEST_F(ScriptRunnerEventsTest, ADelayWhileSuspendedLocksInputAndEndsWhenTheWindowCloses) {
    int locksDuring = 0;
    runner.pump().postAfter(20ms, [&] {
        locksDuring = runner.inputLocks();
        runner.closeByScript();
    });
    const auto start = std::chrono::steady_clock::now();
    run(scriptLines({R"(Suspend "True")", R"(Delay "5000")", R"(SetVar "[a]" "1")"}));
    EXPECT_EQ(locksDuring, 1);
    EXPECT_EQ(runner.inputLocks(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(variable("a"), "");
}

TEST_F(ScriptRunnerEventsTest, ExitRunsTheShutDownActionAndStopsEveryRun) {
    const RunOutcome outcome =
        run("STARTUPACTION=" +
            publicationLines({R"(GoSub "Leave")", R"(SetVar "[caller]" "went on")"}) +
            "\r\nSUBROUTINEACTION=" +
            publicationLines({":Leave", R"(Exit "" "")", R"(SetVar "[sub]" "went on")"}) +
            "\r\nSHUTDOWNACTION=" +
            publicationLines(
                {R"(SetVar "[source]" "![ShutdownSource]")", R"(SetVar "[AppExitCode]" "4")"}) +
            "\r\n");
    EXPECT_TRUE(runner.closed());
    EXPECT_EQ(variable("source"), "Tomelet");
    EXPECT_EQ(variable("ShutdownStatus"), "");
    EXPECT_EQ(variable("sub"), "");
    EXPECT_EQ(variable("caller"), "");
    EXPECT_EQ(outcome.exitCode, 4);
}

TEST_F(ScriptRunnerEventsTest, AShutDownActionCanRefuseTheClose) {
    run("STARTUPACTION=" + publicationLines({R"(Exit "" "")", R"(SetVar "[a]" "went on")"}) +
        "\r\nSHUTDOWNACTION=" + publicationLines({R"(SetVar "[ShutdownStatus]" "FALSE")"}) +
        "\r\n");
    EXPECT_FALSE(runner.closed());
    EXPECT_EQ(variable("a"), "went on");
}

TEST_F(ScriptRunnerEventsTest, ExitWithAQuestionClosesOnlyOnYes) {
    for (const bool yes : {false, true}) {
        runner.setExitAnswer(yes);
        run(scriptLines({R"(Exit "Leave" "Really?")", R"(SetVar "[a]" "went on")"}));
        EXPECT_EQ(runner.closed(), yes);
    }
    EXPECT_NE(errors.str().find("Leave: Really?"), std::string::npos);
}

TEST_F(ScriptRunnerEventsTest, TheExitCodeIsTheIntegerValueOfAppExitCode) {
    EXPECT_EQ(run(scriptLines({R"(SetVar "[AppExitCode]" "7")"})).exitCode, 7);
    EXPECT_EQ(run(scriptLines({R"(SetVar "[AppExitCode]" "!x")"})).exitCode, 0);
}

TEST_F(ScriptRunnerEventsTest, TheCommandLineIsTheFileAndTheParameters) {
    runner.setCommandLine("/data/start.txt", {"one", "two words"});
    run(scriptLines({R"(SetVar "[c]" "![CommandLine]")", R"(SetVar "[d]" "![PubDir]")"}));
    EXPECT_EQ(variable("c"), "/data/start.txt\rone\rtwo words");
    EXPECT_EQ(variable("d"), "/data/");
}

TEST_F(ScriptRunnerEventsTest, PlayActionRunsAFileItNames) {
    TemporaryFolder folder;
    writeFile(folder / "played.txt", scriptLines({R"(SetVar "[from]" "file")"}));
    run(scriptLines({"PlayAction \"" + (folder / "played.txt").string() + "\""}));
    EXPECT_EQ(variable("from"), "file");
}

// The parse of a script is kept for its text, not for the file it came from.
TEST_F(ScriptRunnerEventsTest, PlayActionRunsWhatTheFileHoldsNow) {
    TemporaryFolder folder;
    const std::string script =
        scriptLines({"PlayAction \"" + (folder / "played.txt").string() + "\""});
    writeFile(folder / "played.txt", scriptLines({R"(SetVar "[from]" "first")"}));
    run(script);
    writeFile(folder / "played.txt", scriptLines({R"(SetVar "[from]" "second")"}));
    run(script);
    EXPECT_EQ(variable("from"), "second");
}

TEST_F(ScriptRunnerEventsTest, BrowserRunsAreRefusedBeforeTheArgumentsAreCounted) {
    runner.interpreter().RunScript(scriptLines({"Suspend", R"(SetVar "[a]" "1")"}),
                                   RunFromWebBrowser, 1, "Link");
    EXPECT_EQ(errors.str(),
              "SUSPEND\n\nThe Suspend action cannot originate from a Web Browser link.\n");
    EXPECT_EQ(variable("a"), "");
}

TEST_F(ScriptRunnerEventsTest, AFailingCommandEndsOnlyItsRunAndTheRunIsCleanedUp) {
    runner.registry().bind(CommandId::HelpTopic,
                           [](CommandCall&) { throw std::runtime_error("device lost"); });
    run("STARTUPACTION=" +
        publicationLines({R"(GoSub "Failing")", R"(SetVar "[caller]" "went on")"}) +
        "\r\nSUBROUTINEACTION=" +
        publicationLines({":Failing", R"(Suspend "True")", R"(HelpTopic "Index")",
                          R"(SetVar "[sub]" "went on")"}) +
        "\r\n");
    EXPECT_EQ(errors.str(), "Unexpected failure: device lost\n");
    EXPECT_EQ(variable("sub"), "");
    EXPECT_EQ(variable("caller"), "went on");
    EXPECT_EQ(runner.interpreter().suspendCount(), 0);
    EXPECT_EQ(runner.interpreter().runsAlive(), 0u);
    EXPECT_EQ(runner.interpreter().nesting(), 0);
}

struct RecursionCase {
    std::string name;
    std::string text;
    std::string errors;
};

class RecursionTest : public ScriptRunnerTest,
                      public ::testing::WithParamInterface<RecursionCase> {};

// Only the run past the limit fails: the levels that started it go on with their next line.
TEST_P(RecursionTest, EndlessNestingStopsAtTheLimitWithAClearError) {
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = run(GetParam().text);
    EXPECT_EQ(outcome.errors, GetParam().errors);
    EXPECT_EQ(runner.interpreter().nesting(), 0);
    EXPECT_EQ(variable("after"), "yes");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // The limit stops only that chain: the next event runs normally.
    runner.interpreter().RunScript(scriptLines({R"(SetVar "[next]" "ran")"}), 0, 1, "Next");
    EXPECT_EQ(variable("next"), "ran");
}

const std::string TooDeepReport = "\n\n" + ErrorMessage(TooDeeplyNestedCode) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, RecursionTest,
    ::testing::Values(
        RecursionCase{
            "GoSubCallingItself",
            "STARTUPACTION=" + publicationLines({R"(GoSub "Again")", R"(SetVar "[after]" "yes")"}) +
                "\r\nSUBROUTINEACTION=" +
                publicationLines({":Again", R"(GoSub "Again")", R"(SetVar "[after]" "yes")"}) +
                "\r\n",
            "GOSUB" + TooDeepReport},
        RecursionCase{"GoSubCallingItselfTwice",
                      "STARTUPACTION=" + publicationLines({R"(GoSub "Twice")"}) +
                          "\r\nSUBROUTINEACTION=" +
                          publicationLines({":Twice", R"(GoSub "Twice")", R"(GoSub "Twice")",
                                            R"(SetVar "[after]" "yes")"}) +
                          "\r\n",
                      "GOSUB" + TooDeepReport},
        RecursionCase{"PlayActionPlayingItself",
                      scriptLines({R"(SetVar "[s]" "!PlayAction [#34][#91]s[#93][#34]")",
                                   R"(PlayAction "[s]")", R"(SetVar "[after]" "yes")"}),
                      "PLAYACTION" + TooDeepReport}),
    [](const auto& info) { return info.param.name; });

TEST(PublicationTextDetection, KnowsPublicationTextsByTheirFirstLine) {
    EXPECT_TRUE(looksLikePublicationText("\r\nTITLE=Demo\r\n"));
    EXPECT_TRUE(looksLikePublicationText(" startupaction=SetVar\r\n"));
    EXPECT_TRUE(looksLikePublicationText("MASTERPAGE\r\n"));
    EXPECT_FALSE(looksLikePublicationText("SetVar \"[a]\" \"x=1\"\r\nTITLE=x\r\n"));
    EXPECT_FALSE(looksLikePublicationText("=x\r\n"));
    EXPECT_FALSE(looksLikePublicationText(""));
}

} // namespace
} // namespace tomelet::testing
