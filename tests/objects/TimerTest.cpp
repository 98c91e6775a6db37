/*
 * Tests the timer object against a ManualObjectClock that each test advances by hand, so ticks
 * fall at exact simulated milliseconds. The timer helper builds a Timer definition with a SetVar
 * action plus any extra keys, and hands the clock to the created timer. The constructor's onRun
 * hook records each run with the clock time in ticks; several tests replace that hook to stop or
 * delete the timer from its own script. running and ticking differ: a timer can be started yet
 * have nothing waiting on the clock.
 */
#include "engine/IntegerArgument.h"
#include "objects/movement/TTomeletTimer.h"
#include "tests/support/ManualObjectClock.h"
#include "tests/support/ObjectFixture.h"

#include <initializer_list>
#include <utility>

namespace tomelet::testing {
namespace {

// Timers on page 1 whose time comes from a clock the test advances; each tick's script is
// recorded with the moment it ran.
class TimerTest : public ObjectFixture {
protected:
    using Keys = std::initializer_list<std::pair<PublicationKey, std::string>>;

    TimerTest() {
        // Records the run's object name with the clock time at the moment the script runs.
        environment_.onRun = [this](const ObjectScriptRun& run) {
            ticks.push_back({run.name, clock_.now()});
        };
    }

    // The clock is set right after creation and before any start, so every wait the timer makes is
    // on clock_.
    TTomeletTimer& timer(std::string name, Keys keys = {}) {
        ObjectDefinition made = definition(ObjectType::Timer, std::move(name), {5, 6, 70, 80});
        addKey(made, PublicationKey::Action, "SetVar \"[Ticked]\" \"Yes\"");
        for (const auto& [key, value] : keys)
            addKey(made, key, value);
        auto& created = create<TTomeletTimer>(made);
        created.setObjectClock(clock_);
        return created;
    }

    // Entering the page plus a full repaint (nullopt) is what counts as the page being shown. A
    // partial repaint does not, as FollowsItsPageWithAutoStartAndAutoStop checks.
    static void showPage(TTomeletObj& object) {
        object.ObjPageEnter();
        object.ObjRepaint(std::nullopt);
    }

    std::string variable(std::string_view name) {
        return environment_.variables().LookupVariable(name);
    }

    // Defaulted equality lets whole expected tick lists be compared at once.
    struct Tick {
        std::string name;
        std::int64_t at;
        bool operator==(const Tick&) const = default;
    };
    std::vector<Tick> ticks;
    ManualObjectClock clock_;
};

TEST_F(TimerTest, IsAnInvisibleSquareWithoutAHandle) {
    // The definition asks for 70 x 80, yet the timer takes 32 x 32 at its position. It stays
    // hidden even after setVisibleState(true).
    TTomeletTimer& made = timer("Tick", {{PublicationKey::Interval, "-250"}});
    EXPECT_TRUE(made.isHidden());
    made.setVisibleState(true);
    EXPECT_TRUE(made.isHidden());
    EXPECT_EQ(made.geometry(), QRect(5, 6, 32, 32));
    EXPECT_EQ(made.handle(), 0u);
    EXPECT_EQ(made.Interval(), 250u) << "a negative interval counts by its size";
    EXPECT_FALSE(made.running()) << "nothing runs before the page shows";
}

// With intervals of 30 and 20 over 50 ms, ticks fall due at 20 (Fast), 30 (Slow) and 40 (Fast).
// The next ones, both at 60, lie beyond the advance.
TEST_F(TimerTest, TicksInTheOrderTheyFallDueAndRunTheirScriptsAsTimerEvents) {
    timer("Slow", {{PublicationKey::Interval, "30"}}).start(30);
    timer("Fast", {{PublicationKey::Interval, "20"}}).start(20);
    clock_.advance(50);
    const std::vector<Tick> expected = {{"Fast", 20}, {"Slow", 30}, {"Fast", 40}};
    EXPECT_EQ(ticks, expected);
    ASSERT_FALSE(environment_.runs.empty());
    EXPECT_EQ(environment_.runs[0].script, "SetVar \"[Ticked]\" \"Yes\"");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::TimerFired);
    EXPECT_EQ(environment_.runs[0].flags, 0) << "the script runs at once, page changes allowed";
}

// Each start allows one tick, however far the clock moves, and the timer stops after it.
TEST_F(TimerTest, RunOnceTicksOncePerStart) {
    TTomeletTimer& once = timer("Once", {{PublicationKey::RunOnce, "Yes"}});
    once.start(100);
    clock_.advance(1000);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(once.running());
    once.start(100);
    clock_.advance(1000);
    EXPECT_EQ(ticks.size(), 2u);
}

// The hook stops the timer during its third run at 30 ms. No wait is left on the clock, so the
// 1000 ms advance adds nothing.
TEST_F(TimerTest, StopInsideTheScriptEndsTheTickingAfterIt) {
    TTomeletTimer& stopping = timer("Tick");
    environment_.onRun = [&](const ObjectScriptRun&) {
        ticks.push_back({"Tick", clock_.now()});
        if (ticks.size() == 3) stopping.stop();
    };
    stopping.start(10);
    clock_.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_FALSE(stopping.ticking());
    EXPECT_EQ(clock_.activeTimers(), 0);
}

// Elapsed counts from the start at clock 5000, not from clock zero, and is written as 0 at the
// start. After +40 and then +45 (85 ms in), the variable shows 80, the time of the last tick.
// Stopping 10 ms later writes 95.
TEST_F(TimerTest, ElapsedTimeGrowsWithEachTickFromTheStart) {
    TTomeletTimer& counting = timer("Tick", {{PublicationKey::VariableName, "[Elapsed]"}});
    clock_.advance(5000);
    counting.start(40);
    EXPECT_EQ(variable("Elapsed"), "0");
    clock_.advance(40);
    EXPECT_EQ(variable("Elapsed"), "40");
    clock_.advance(45);
    EXPECT_EQ(variable("Elapsed"), "80");
    clock_.advance(10);
    counting.stop();
    EXPECT_EQ(variable("Elapsed"), "95") << "stopping reports the time too";
}

// Both "0" and the unparsable "abc" leave the timer running with no wait on the clock. Each timer
// is named after its interval string.
TEST_F(TimerTest, AnIntervalOfNothingRunsButNeverTicks) {
    for (const char* interval : {"0", "abc"}) {
        SCOPED_TRACE(interval);
        TTomeletTimer& idle = timer(interval, {{PublicationKey::VariableName, "[Elapsed]"}});
        idle.start(integerArgument(interval));
        EXPECT_TRUE(idle.running());
        EXPECT_FALSE(idle.ticking()) << "no timer waits, so nothing can spin";
        clock_.advance(10000);
        EXPECT_TRUE(ticks.empty());
        EXPECT_EQ(variable("Elapsed"), "0");
    }
}

// Follow and Stay start when the page shows, while Wait, with AutoStart off, does not. At 250 ms
// both have ticked at 100 and 200. After the page is left only Stay goes on, ticking at 300.
TEST_F(TimerTest, FollowsItsPageWithAutoStartAndAutoStop) {
    TTomeletTimer& following = timer("Follow", {{PublicationKey::Interval, "100"}});
    TTomeletTimer& waiting =
        timer("Wait", {{PublicationKey::Interval, "100"}, {PublicationKey::AutoStart, "No"}});
    TTomeletTimer& staying = timer("Stay", {{PublicationKey::Interval, "100"},
                                            {PublicationKey::AutoStop, "No"},
                                            {PublicationKey::VariableName, "[Stayed]"}});
    for (TTomeletObj* object :
         {static_cast<TTomeletObj*>(&following), static_cast<TTomeletObj*>(&waiting),
          static_cast<TTomeletObj*>(&staying)})
        showPage(*object);
    EXPECT_TRUE(following.ticking());
    EXPECT_FALSE(waiting.running());
    EXPECT_TRUE(staying.ticking());
    // A part of the page repainted is not the page shown.
    waiting.ObjRepaint(QRect(0, 0, 10, 10));
    EXPECT_FALSE(waiting.running());

    clock_.advance(250);
    following.ObjPageLeave();
    staying.ObjPageLeave();
    EXPECT_FALSE(following.running());
    EXPECT_TRUE(staying.ticking()) << "without AutoStop it runs on a page not shown";
    clock_.advance(100);
    const std::vector<Tick> expected = {
        {"Follow", 100}, {"Stay", 100}, {"Follow", 200}, {"Stay", 200}, {"Stay", 300}};
    EXPECT_EQ(ticks, expected);

    // Shown again: the stopped timer starts afresh, the running one goes on counting.
    showPage(following);
    showPage(staying);
    clock_.advance(100);
    EXPECT_EQ(ticks.size(), 7u);
    EXPECT_EQ(variable("Stayed"), "400");
}

// Pause "0" holds a started timer, which stays running but not ticking. Pause "1" does not start a
// stopped one. After resuming, the next 100 ms give one tick, so nothing is made up for the paused
// 500 ms.
TEST_F(TimerTest, ThePauseOfTheDebuggerHoldsOnlyRunningTimers) {
    TTomeletTimer& running = timer("Run");
    TTomeletTimer& stopped = timer("Stopped");
    running.start(100);
    running.ObjTimerPause("0");
    stopped.ObjTimerPause("1");
    EXPECT_TRUE(running.running());
    EXPECT_FALSE(running.ticking());
    EXPECT_FALSE(stopped.running());
    clock_.advance(500);
    EXPECT_TRUE(ticks.empty());
    running.ObjTimerPause("1");
    clock_.advance(100);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, ClosingThePublicationStopsIt) {
    TTomeletTimer& closing = timer("Tick");
    closing.start(100);
    // The host notification given here stops the timer before its first tick is due.
    closing.ObjHostNotify(3);
    clock_.advance(1000);
    EXPECT_FALSE(closing.running());
    EXPECT_TRUE(ticks.empty());
}

// The script deletes the timer during its first tick. Only that tick is recorded, and no wait is
// left on the clock.
TEST_F(TimerTest, ATimerDestroyedByItsOwnScriptStopsThere) {
    auto* doomed = &timer("Doomed");
    environment_.onRun = [&](const ObjectScriptRun&) {
        ticks.push_back({"Doomed", clock_.now()});
        delete doomed;
    };
    doomed->start(10);
    clock_.advance(100);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(clock_.activeTimers(), 0);
}

} // namespace
} // namespace tomelet::testing
