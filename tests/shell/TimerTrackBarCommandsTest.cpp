/*
 * Tests the timer and track bar script commands and how those objects run their scripts: during a
 * Delay, while the thumb is dragged with the mouse, across page changes and while the debugger
 * holds the publication. The timer counts its ticks in [Ticks] and stops itself at the third. The
 * track bar is bound to [Level] and logs its change action in [Changes] and its changing action in
 * [Steps]. The table test resets both objects before each row, so every row starts from the same
 * state.
 */
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/inputs/TTomeletTrackBar.h"
#include "objects/movement/TTomeletTimer.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QTest>

namespace tomelet::testing {
namespace {

// Page One: a timer that counts its ticks and stops itself at the third, a track bar bound to
// [Level] whose scripts count the changes and the steps, and a rectangle. Page Two is empty.
constexpr std::string_view Publication =
    "TITLE=Timers\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=15\nNAME=Tick\nX=0\nY=0\nW=10\nH=10\nAUTOSTART=No\nVARNAME=Elapsed\n"
    "OBJACTION=SetVar \"[Ticks]\" \"[Ticks]+1\"\xB6SetVar \"[Who]\" \"[Self]\"\xB6"
    "If \"[Ticks]\" \">=\" \"3\"\xB6TimerStop \"Tick\"\xB6"
    "EndIf\n"
    "OBJECTTYPE=16\nNAME=Slider\nX=20\nY=40\nW=110\nH=20\nVARNAME=[Level]\nINITSTATE=50\n"
    "OBJACTION=SetVar \"[Changes]\" \"[Changes]c\"\n"
    "CHANGINGACTION=SetVar \"[Steps]\" \"[Steps][Level],\"\n"
    "OBJECTTYPE=5\nNAME=Box\nX=200\nY=10\nW=20\nH=20\n"
    "NEWPAGE=Two\n";

class TimerTrackBarCommandsTest : public ScriptedWindowFixture {
protected:
    TimerTrackBarCommandsTest() {
        createScriptedWindow(Publication);
        showAndStart();
    }

    // The reference dynamic_cast throws std::bad_cast if the named object has another type.
    template <typename Object> Object& object(std::string_view name) {
        return dynamic_cast<Object&>(*FindObject(window_->pageList(), {}, name).object);
    }
    TTomeletTimer& timer() { return object<TTomeletTimer>("Tick"); }
    TTomeletTrackBar& slider() { return object<TTomeletTrackBar>("Slider"); }

    // The LastError expected for an unknown name: the quoted name, "||", then the message text.
    static std::string notFound(std::string_view name) {
        return "\"" + std::string(name) + "\"||" + GetMessageText(251);
    }
};

TEST_F(TimerTrackBarCommandsTest, CommandsSetTheirObjectsAndReportOnlyMissingNames) {
    // Each row gives a script and the state expected after it: LastError, the timer's interval and
    // running flag, and the track bar's range and value.
    struct Case {
        const char* script;
        std::string lastError;
        std::uint32_t interval; // the timer's, after the script
        bool running;
        int minimum, maximum, value; // the track bar's
    };
    // A negative interval is taken as its magnitude, and an expression is evaluated. Text that is
    // not a number, or empty text, gives 0, which leaves the timer running but not ticking.
    // "-2147483648" becomes 2147483648, which fits only because the interval is unsigned. Commands
    // on an object of the wrong kind change nothing and report nothing.
    const Case cases[] = {
        {"TimerStart \"Tick\" \"250\"", "", 250, true, 0, 100, 50},
        {"TimerStart \"tick\" \"-250\"", "", 250, true, 0, 100, 50},
        {"TimerStart \"Tick\" \"100+25\"", "", 125, true, 0, 100, 50},
        {"TimerStart \"Tick\" \"abc\"", "", 0, true, 0, 100, 50},
        {"TimerStart \"Tick\" \"\"", "", 0, true, 0, 100, 50},
        {"TimerStart \"Tick\" \"-2147483648\"", "", 2147483648u, true, 0, 100, 50},
        {"TimerStart \"Tick\" \"300\"\nTimerStop \"Tick\"", "", 300, false, 0, 100, 50},
        {"TimerStart \"Box\" \"300\"", "", 1000, false, 0, 100, 50},
        {"TimerStart \"Slider\" \"300\"\nTimerStop \"Slider\"", "", 1000, false, 0, 100, 50},
        {"TimerStart \"Nobody\" \"300\"", notFound("Nobody"), 1000, false, 0, 100, 50},
        {"TimerStop \"Nobody\"", notFound("Nobody"), 1000, false, 0, 100, 50},
        {"TrackBarSetMax \"Slider\" \"40\"", "", 1000, false, 0, 40, 40},
        {"TrackBarSetMin \"Slider\" \"60\"", "", 1000, false, 60, 100, 60},
        {"TrackBarSetMin \"Slider\" \"200\"", "", 1000, false, 200, 201, 200},
        {"TrackBarSetMax \"Slider\" \"-3\"", "", 1000, false, -4, -3, -3},
        {"TrackBarSetMin \"Slider\" \"x\"", "", 1000, false, 0, 100, 50},
        {"TrackBarSetMax \"Slider\" \"50\"\nTrackBarSetMin \"Slider\" \"50\"", "", 1000, false, 50,
         50, 50},
        {"TrackBarSetMin \"Tick\" \"10\"", "", 1000, false, 0, 100, 50},
        {"TrackBarSetMax \"Nobody\" \"10\"", notFound("Nobody"), 1000, false, 0, 100, 50},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        // The reset puts the timer at interval 1000 and stopped, the range at 0 to 100, the value
        // at 50 and LastError at empty. The timer is started and stopped so that its interval is
        // set.
        run("TimerStop \"Tick\"\nTimerStart \"Tick\" \"1000\"\nTimerStop \"Tick\"\n"
            "TrackBarSetMin \"Slider\" \"0\"\nTrackBarSetMax \"Slider\" \"100\"\n"
            "SetVar \"[Level]\" \"50\"\nSetVar \"[LastError]\" \"\"");
        run(test.script);
        EXPECT_EQ(variable("LastError"), test.lastError);
        EXPECT_EQ(timer().Interval(), test.interval);
        EXPECT_EQ(timer().running(), test.running);
        // Ticking requires both the running flag and a nonzero interval.
        EXPECT_EQ(timer().ticking(), test.running && test.interval > 0);
        // The range stays ordered. A maximum below the value pulls the value down to it. A minimum
        // above the maximum pushes the maximum to one past it (200 gives 201). A maximum below the
        // minimum pulls the minimum to one below it (-3 gives -4).
        EXPECT_EQ(slider().Minimum(), test.minimum);
        EXPECT_EQ(slider().Maximum(), test.maximum);
        EXPECT_EQ(slider().Value(), test.value);
        // [Level] follows the bar's value, including a value that was clamped.
        EXPECT_EQ(variable("Level"), std::to_string(test.value));
    }
    run("GetObjectHandle \"Tick\" \"[Handle]\"\nGetObjectHandle \"Slider\" \"[Other]\"");
    // The timer reports a handle of 0, while the track bar reports a nonzero one.
    EXPECT_EQ(variable("Handle"), "0");
    EXPECT_NE(variable("Other"), "0");
}

TEST_F(TimerTrackBarCommandsTest, ATimerTicksWhileAnotherScriptWaitsInDelay) {
    // The waiting script gives up after 500 rounds, so a timer that never ticks fails the test
    // instead of hanging it.
    run("SetVar \"[Ticks]\" \"0\"\nSetVar \"[Waits]\" \"0\"\nTimerStart \"Tick\" \"10\"\n"
        "While \"[Ticks]\" \"<\" \"3\"\n"
        "  Delay \"10\"\n"
        "  SetVar \"[Waits]\" \"[Waits]+1\"\n"
        "  If \"[Waits]\" \">\" \"500\"\n"
        "    ExitWhile\n"
        "  EndIf\n"
        "EndWhile\n"
        "SetVar \"[Seen]\" \"[Ticks]\"");
    // Exactly 3 ticks are counted because the tick script stops the timer itself at the third.
    EXPECT_EQ(variable("Seen"), "3");
    EXPECT_EQ(variable("Who"), "Tick") << "the tick's script runs as the timer's event";
    EXPECT_FALSE(timer().running()) << "TimerStop in its own script ended the ticking";
    EXPECT_FALSE(timer().ticking());
    EXPECT_GE(std::stoll(variable("Elapsed")), 20) << "three intervals passed";
}

TEST_F(TimerTrackBarCommandsTest, DraggingTheThumbRunsItsScriptsThroughTheInterpreter) {
    TTomeletTrackBar& bar = slider();
    // A 110-pixel bar with a 10-pixel thumb leaves 100 pixels of travel for 0 to 100. One pixel is
    // one step, so value 50 puts the thumb at x 50.
    ASSERT_EQ(bar.thumbRect(), QRect(50, 0, 10, 20));
    // Pressing inside the thumb and moving 5 pixels at a time gives 55, then 60. The changing
    // action records each of these values in [Steps].
    QTest::mousePress(&bar, Qt::LeftButton, {}, {55, 10});
    QTest::mouseMove(&bar, {60, 10});
    QTest::mouseMove(&bar, {65, 10});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {65, 10});
    EXPECT_EQ(bar.Value(), 60);
    EXPECT_EQ(variable("Steps"), "55,60,");
    // The change action runs once, after release, and only once events are processed.
    EXPECT_TRUE(processUntil([this] { return variable("Changes") == "c"; }));
    EXPECT_EQ(variable("Level"), "60");

    // A click beside the thumb steps once.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {5, 10});
    EXPECT_TRUE(processUntil([this] { return variable("Changes") == "cc"; }));
    // A click at x 5, left of the thumb now at 60, lowers the value by one to 59. The changing
    // action does not run for it.
    EXPECT_EQ(variable("Level"), "59");
    EXPECT_EQ(variable("Steps"), "55,60,");
}

TEST_F(TimerTrackBarCommandsTest, TheValueOutlivesAPageChangeAndTheTimerStopsWithItsPage) {
    run("SetVar \"[Level]\" \"70\"\nTimerStart \"Tick\" \"5000\"\nGotoPage \"Two\"");
    EXPECT_TRUE(processUntil([this] { return page() == 2; }));
    EXPECT_FALSE(timer().running()) << "AutoStop";
    run("GotoPage \"One\"");
    EXPECT_TRUE(processUntil([this] { return page() == 1; }));
    // The value set on page One before leaving is still there on return.
    EXPECT_EQ(slider().Value(), 70);
    EXPECT_FALSE(timer().running()) << "no AutoStart";
}

// While the debugger holds the publication at an error, a running timer waits, on its page
// and in a custom window alike; a stopped one is not started by the release.
TEST_F(TimerTrackBarCommandsTest, TimersWaitWhileTheDebuggerHoldsThePublication) {
    TTomeletTimer& tick = timer();
    run("TimerStart \"Tick\" \"1000\"");
    // While held, the timer keeps its running flag but stops ticking; the release starts it
    // ticking again.
    const auto expectHeldAndReleased = [&] {
        scripting_->holdForDebugger(true);
        EXPECT_TRUE(tick.running());
        EXPECT_FALSE(tick.ticking());
        scripting_->holdForDebugger(false);
        EXPECT_TRUE(tick.ticking());
    };
    expectHeldAndReleased();
    // CustomWindow takes the Tick object into a custom window, so the same hold and release are
    // checked there.
    run("CustomWindow \"Tools\" \"10\" \"20\" \"Tick\" \"\"");
    ASSERT_NE(tick.window(), window_.get()) << "the timer is in the custom window";
    // Leaving its page stopped it.
    run("TimerStart \"Tick\" \"1000\"");
    expectHeldAndReleased();
    run("TimerStop \"Tick\"");
    // A stopped timer stays idle through a hold and release.
    scripting_->holdForDebugger(true);
    scripting_->holdForDebugger(false);
    EXPECT_FALSE(tick.ticking());
}

} // namespace
} // namespace tomelet::testing
