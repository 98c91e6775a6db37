/*
 * Tests the StartSlideShow, PauseSlideShow and StopSlideShow script commands against a three-page
 * scripted publication. Each page's enter action appends its name to [Seen], so the order of the
 * pages shown can be read back afterwards. Done marks each completion call in [Calls]. Tests run
 * script text through the fixture, then poll with processUntil until the show drops its record or
 * a variable changes.
 */
#include "pages/SlideShow.h"

#include "messages/Messages.h"
#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet {
namespace {

// Milliseconds a wait on the show may take before the test fails instead of hanging.
constexpr int WaitLimit = 10000;

// Every page records its entry in [Seen]; the subroutine Done counts its calls in [Calls],
// Finish sets the exit code.
const char* const showPages = "TITLE=Show\nSCREENWIDTH=120\nSCREENHEIGHT=80\nSHOWERRORS=No\n"
                              "SUBROUTINEACTION=:Done\xB6SetVar \"[Calls]\" \"![Calls]x\"\xB6"
                              "Return\xB6:Finish\xB6SetVar \"[AppExitCode]\" \"7\"\n"
                              "NEWPAGE=One\nPGENTERACTION=SetVar \"[Seen]\" \"![Seen]One,\"\n"
                              "NEWPAGE=Two\nPGENTERACTION=SetVar \"[Seen]\" \"![Seen]Two,\"\n"
                              "NEWPAGE=Three\nPGENTERACTION=SetVar \"[Seen]\" \"![Seen]Three,\"\n";

class SlideShowTest : public testing::ScriptedWindowFixture {
protected:
    SlideShowTest() { createScriptedWindow(showPages); }

    SlideShow& show() const { return window_->pageDisplay().slideShow(); }
    // A show has ended once it keeps no record. Returns whether that happened within WaitLimit.
    bool waitUntilEnded() {
        return processUntil([this] { return !show().record(); }, WaitLimit);
    }
};

TEST_F(SlideShowTest, AllPagesOnceThenTheShowEndsWithoutACall) {
    ASSERT_EQ(page(), 1);
    // "all" starts from the page already shown, so only Two and Three are entered. 50 ms lies
    // below the floor, so MinimumInterval is used.
    run(R"(StartSlideShow "all" "50" "" "")");
    EXPECT_EQ(show().interval(), SlideShow::MinimumInterval);
    ASSERT_TRUE(show().record());
    EXPECT_TRUE(show().record()->running);
    EXPECT_EQ(variable("Seen"), "") << "the first page is already shown";
    ASSERT_TRUE(waitUntilEnded());
    EXPECT_EQ(variable("Seen"), "Two,Three,");
    EXPECT_EQ(page(), 3);
    EXPECT_FALSE(show().timerActive());
    EXPECT_EQ(variable("LastError"), "");
}

TEST_F(SlideShowTest, IntervalIsANumberWithADefaultAndAFloor) {
    // Empty or non-numeric text gives the default of 2000. An expression such as 2*300 is
    // evaluated to 600. Anything under 100, including a negative number, is raised to 100.
    const std::pair<std::string, int> cases[] = {{"", 2000},     {"later", 2000}, {"1500", 1500},
                                                 {"2*300", 600}, {"99", 100},     {"-5", 100}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        run("StartSlideShow \"Two\" \"" + text + "\" \"\" \"\"");
        EXPECT_TRUE(show().timerActive());
        EXPECT_EQ(show().interval(), expected);
        // Stops between cases so that each start begins with no show running.
        run("StopSlideShow");
    }
}

TEST_F(SlideShowTest, ListedPagesInTheirOrderAndTheLastOneCallsTheSubroutine) {
    // Page names match regardless of case and keep their listed order. The first listed page is
    // shown at once, and the end of a non-looping show calls Done once.
    run(R"(StartSlideShow "three|ONE|Two" "100" "" "Done")");
    EXPECT_EQ(page(), 3);
    ASSERT_TRUE(waitUntilEnded());
    EXPECT_EQ(variable("Seen"), "Three,One,Two,");
    EXPECT_EQ(variable("Calls"), "x");
}

TEST_F(SlideShowTest, LoopStartsAgainAfterTheLastPage) {
    run(R"(StartSlideShow "Two|Three" "100" "loop" "Done")");
    // Twenty characters hold two full rounds of "Two,Three,", so the loop must have wrapped past
    // its last page.
    ASSERT_TRUE(processUntil([this] { return variable("Seen").size() >= 20; }, WaitLimit));
    EXPECT_EQ(variable("Seen").substr(0, 20), "Two,Three,Two,Three,");
    EXPECT_TRUE(show().record());
    run("StopSlideShow");
    EXPECT_FALSE(show().record());
    // Only the stop called Done: the wraps of a looping show call nothing.
    EXPECT_EQ(variable("Calls"), "x");
}

TEST_F(SlideShowTest, AMissingPageHaltsTheShowWithTheError) {
    // The show halts at the missing page. The page before it stays shown, the timer stops, and
    // Three is never entered.
    run(R"(StartSlideShow "Two|Nowhere|Three" "100" "" "")");
    ASSERT_TRUE(processUntil([this] { return !variable("LastError").empty(); }, WaitLimit));
    // The error is the quoted page name, a carriage return, then the message text.
    EXPECT_EQ(variable("LastError"), "\"Nowhere\"\r" + GetMessageText(246));
    EXPECT_EQ(page(), 2);
    EXPECT_FALSE(show().timerActive());
    EXPECT_EQ(variable("Seen"), "Two,");
}

TEST_F(SlideShowTest, AMissingFirstPageStopsTheShowAtOnce) {
    // When the first listed page is missing, the error is set at once, no record is kept and the
    // page stays unchanged.
    run(R"(StartSlideShow "Nowhere|Two" "100" "" "Done")");
    EXPECT_EQ(variable("LastError"), "\"Nowhere\"\r" + GetMessageText(246));
    EXPECT_FALSE(show().record());
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(variable("Calls"), "") << "a show that never ran calls nothing";
}

// A 60-second interval keeps the timer from advancing during the test, so every page change comes
// from the commands.
TEST_F(SlideShowTest, PauseTogglesAndResumingShowsTheNextPageAtOnce) {
    run(R"(StartSlideShow "Two|Three|One" "60000" "" "Done")");
    EXPECT_EQ(page(), 2);
    run("PauseSlideShow");
    ASSERT_TRUE(show().record());
    EXPECT_FALSE(show().record()->running);
    EXPECT_FALSE(show().timerActive());
    // The second pause resumes the show and moves to the next page immediately instead of waiting
    // an interval.
    run("PauseSlideShow");
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(show().record()->running);
    EXPECT_TRUE(show().timerActive());
}

TEST_F(SlideShowTest, StopCallsTheSubroutineOnlyForARunningShow) {
    // Pausing and then stopping calls nothing. The second pair of commands shows that only the
    // first stop of a running show calls Done, and that a repeated stop adds nothing.
    run("StartSlideShow \"Two|Three\" \"60000\" \"\" \"Done\"\nPauseSlideShow\nStopSlideShow");
    EXPECT_FALSE(show().record());
    EXPECT_EQ(variable("Calls"), "");
    run("StartSlideShow \"Two|Three\" \"60000\" \"\" \"Done\"\nStopSlideShow\nStopSlideShow");
    EXPECT_EQ(variable("Calls"), "x");
    // A new start stops the running show first.
    run("StartSlideShow \"Two\" \"60000\" \"\" \"Done\"\nStartSlideShow \"Three\" \"60000\" \"\" "
        "\"\"");
    EXPECT_EQ(variable("Calls"), "xx");
    EXPECT_EQ(page(), 3);
}

TEST_F(SlideShowTest, AMissingSubroutineIsReported) {
    // A completion name that matches no subroutine leaves message 240 in LastError once the show
    // is stopped.
    run("StartSlideShow \"Two\" \"60000\" \"\" \"Nothing\"\nStopSlideShow");
    EXPECT_EQ(variable("LastError"), GetMessageText(240));
}

TEST_F(SlideShowTest, ClosingTheWindowStopsTheShow) {
    showAndStart();
    run(R"(StartSlideShow "Two|Three" "60000" "" "Finish")");
    // Closing the window while the show runs stops it, and that stop calls Finish, which sets the
    // exit code to 7.
    window_->requestClose(ShutdownSource::Tomelet);
    ASSERT_TRUE(processUntil([this] { return closed_; }));
    EXPECT_FALSE(show().record());
    EXPECT_EQ(window_->exitCode(), 7) << "the completion subroutine ran while closing";
}

} // namespace
} // namespace tomelet
