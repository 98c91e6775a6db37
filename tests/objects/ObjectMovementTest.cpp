/*
 * Tests how movement texts are read into paths, speeds and options, and how objectMovements()
 * moves an object along a path by steps timed on a clock the test drives. The fixture puts a
 * ManualObjectClock in place before each test, and afterwards it stops every movement and puts the
 * GUI clock back. Each started movement reports its done script through a callback into
 * doneActions_. That script only arrives once posted events are processed. The tests advance the
 * clock in milliseconds, then compare positions, done scripts and the number of live timers.
 */
#include "objects/movement/MovementPath.h"
#include "objects/movement/ObjectMovements.h"
#include "tests/support/ManualObjectClock.h"
#include "tests/support/ObjectFixture.h"

#include <climits>

namespace tomelet::testing {
namespace {

// The cases give the rules. Items pair up into points, and a leftover odd item is dropped: "1,2,3"
// gives one point and "7" gives none. A formula such as " 5 + 10 " is evaluated. An item that
// reads as neither a number nor a formula counts as 0, and "(1" is such an item. 2.9 reads as 2.
// Values beyond MovementCoordinateLimit are clamped to it in either sign, including a product too
// large for an int.
TEST(MovementPathTest, ItemsAreNumbersOrFormulasAndAnythingElseIsZero) {
    struct Case {
        const char* text;
        std::vector<QPoint> points;
    };
    const Case cases[] = {
        {"100,100,300,100", {{100, 100}, {300, 100}}},
        {" 5 + 10 ,abc", {{15, 0}}},
        {"1,2,3", {{1, 2}}},
        {"7", {}},
        {"", {}},
        {"-4,2.9", {{-4, 2}}},
        {"99999999999,-99999999999", {{MovementCoordinateLimit, -MovementCoordinateLimit}}},
        {"2147483647*4,(1", {{MovementCoordinateLimit, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readMovementPath(c.text), c.points) << c.text;
}

// A speed keeps its sign and drops its fraction, and unreadable or empty text gives 15. Options
// are matched as words in any case, with any separator or none. "WaitLoop" is expected to give
// Loop, so Loop wins when both words appear.
TEST(MovementPathTest, SpeedDefaultsTo15AndOptionsAreWordsAnywhere) {
    EXPECT_EQ(readMovementSpeed("10"), 10);
    EXPECT_EQ(readMovementSpeed("2.9"), 2);
    EXPECT_EQ(readMovementSpeed("-5"), -5);
    EXPECT_EQ(readMovementSpeed("fast"), 15);
    EXPECT_EQ(readMovementSpeed(""), 15);
    using Mode = MovementOptions::Mode;
    struct Case {
        const char* text;
        Mode mode;
        bool restore;
        bool leftTop;
    };
    const Case cases[] = {
        {"", Mode::Once, false, false},
        {"wait,restore", Mode::Wait, true, false},
        {"WaitLoop", Mode::Loop, false, false},
        {"lefttop+LOOP", Mode::Loop, false, true},
    };
    for (const Case& c : cases) {
        const MovementOptions options = readMovementOptions(c.text);
        EXPECT_EQ(options.mode, c.mode) << c.text;
        EXPECT_EQ(options.restore, c.restore) << c.text;
        EXPECT_EQ(options.leftTop, c.leftTop) << c.text;
    }
}

// A 20 x 20 rectangle whose centre is at 100,100, moved by a clock the test advances.
class ObjectMovementTest : public ObjectFixture {
protected:
    // The definition rectangle 90,90,20,20 puts the centre at 100,100. Without LeftTop a path
    // point names the centre, so the top-left ends up at the point minus 10,10. The clock is set
    // before any start, so every movement in a test runs on clock_.
    ObjectMovementTest()
        : box_(create(definition(ObjectType::Rectangle, "Box", {90, 90, 20, 20}))) {
        objectMovements().setClock(clock_);
    }
    // stopAll comes before the clock is switched back, while clock_ still exists and the movers'
    // timers were made from it.
    ~ObjectMovementTest() override {
        objectMovements().stopAll();
        objectMovements().setClock(guiObjectClock());
        // Done actions still on their way would reach a test that is over.
        processPosted();
    }

    // The request holds the object with its page, the pages, the parsed path, speed and options,
    // and the done script. The result is null when the start is refused, as when the object
    // already moves. The callback records each done script in the order it runs.
    std::shared_ptr<ObjectMover> start(TTomeletObj& object, const char* path, int speed,
                                       const char* options = "", std::string done = "Done") {
        return objectMovements().start(
            {{&object, &page(), 1},
             pages_.get(),
             readMovementPath(path),
             speed,
             readMovementOptions(options),
             std::move(done)},
            [this](const std::string& script) { doneActions_.push_back(script); });
    }

    // Time passes; the done actions posted meanwhile arrive.
    void advance(int milliseconds) {
        // Moving the clock fires the steps that are due. Done scripts only reach doneActions_
        // through processPosted.
        clock_.advance(milliseconds);
        processPosted();
    }

    ManualObjectClock clock_;
    TTomeletObj& box_;
    // Done scripts in the order their callbacks ran.
    std::vector<std::string> doneActions_;
};

// The centre goes from 100 to 300, which is 200 pixels or 100 steps of 2. Speed 10 takes one step
// every 10 ms, and the first step is taken at 0 ms: centre 102, left 92. Step k lands at 10k ms,
// so at 990 ms (k = 99) the centre is 300. The tick at 1000 ms finds the path done and ends the
// movement.
TEST_F(ObjectMovementTest, StepsTwoPixelsAlongTheLongerAxisAtTheGivenPace) {
    start(box_, "100,100,300,100", 10);
    struct Sample {
        int at; // milliseconds since the start
        QPoint topLeft;
    };
    // The first leg has no length; then 100 steps of 2 pixels, one each 10 ms.
    const Sample samples[] = {
        {0, {92, 90}}, {9, {92, 90}}, {10, {94, 90}}, {495, {190, 90}}, {990, {290, 90}}};
    int now = 0;
    for (const Sample& sample : samples) {
        advance(sample.at - now);
        now = sample.at;
        EXPECT_EQ(box_.pos(), sample.topLeft) << sample.at << " ms";
    }
    // Names are looked up without regard to case: "box" finds "Box".
    EXPECT_TRUE(objectMovements().moving("box"));
    EXPECT_TRUE(doneActions_.empty());
    advance(10);
    EXPECT_FALSE(objectMovements().moving("Box"));
    EXPECT_EQ(doneActions_, std::vector<std::string>{"Done"});
    // A finished movement leaves no timer running on the clock.
    EXPECT_EQ(clock_.activeTimers(), 0);
}

TEST_F(ObjectMovementTest, TheShorterAxisFollowsRoundedHalvesToEvenAndNeverOvershoots) {
    start(box_, "110,104,107,104", 1);
    std::vector<QPoint> centres;
    for (int step = 0; step < 7; ++step) {
        // The first advance(0) takes the step due at the start. Speed 1 then takes one step per
        // millisecond.
        advance(step == 0 ? 0 : 1);
        // Adding 10,10 turns the top-left back into the centre.
        centres.push_back(box_.pos() + QPoint(10, 10));
    }
    // 0.8 per step vertically: 100.8, 101.6, 102.4, 103.2, 104; then 3 pixels back left.
    const std::vector<QPoint> expected{{102, 101}, {104, 102}, {106, 102}, {108, 103},
                                       {110, 104}, {108, 104}, {107, 104}};
    EXPECT_EQ(centres, expected);
}

// The object clock as a busy GUI thread sees it: time may pass while no timer can fire.
class StallingClock final : public ObjectClock {
public:
    explicit StallingClock(ManualObjectClock& timers) : timers_(timers) {}
    std::unique_ptr<SingleShotTimer> createTimer(std::function<void()> due) override {
        return timers_.createTimer(std::move(due));
    }
    std::int64_t now() const override { return timers_.now() + stalled; }

    std::int64_t stalled = 0;

private:
    ManualObjectClock& timers_;
};

// Speed 10 means one step every 10 ms. After the first step at 0 ms the centre is at 102. With 400
// ms of stall the tick at 10 ms reads 410 ms and catches up to the step due then: 41 more steps,
// centre 184, left 174. The next stall of 5000 ms moves the box only 64 steps, to left 174 + 128.
// The tick after that moves just one step.
TEST_F(ObjectMovementTest, ALateStepCatchesUpInsteadOfSlowingTheMovementDown) {
    StallingClock stalling(clock_);
    objectMovements().setClock(stalling);
    start(box_, "100,100,1000,100", 10);
    advance(0);
    stalling.stalled = 400;
    advance(10);
    EXPECT_EQ(box_.pos(), QPoint(174, 90));
    // A stall far beyond the catch-up drops the rest of the lag: the pace goes on from there.
    stalling.stalled += 5000;
    advance(10);
    EXPECT_EQ(box_.pos(), QPoint(174 + 2 * 64, 90));
    advance(10);
    EXPECT_EQ(box_.pos(), QPoint(174 + 2 * 65, 90));
    // Stopped here because `stalling` is a local that goes away before the fixture's destructor
    // runs.
    objectMovements().stopAll();
}

TEST_F(ObjectMovementTest, LoopTravelsBackAndForthUntilStoppedAndEndsOnce) {
    // With LeftTop the points name the top-left. The box already stands at 90,90, so the first leg
    // has no length.
    start(box_, "90,90,110,90", 10, "LeftTop Loop");
    struct Sample {
        int at;
        int left;
    };
    // Out in 10 steps, the end point taken twice, back in 10 steps, and out again.
    const Sample samples[] = {{0, 92}, {90, 110}, {100, 108}, {190, 90}, {200, 92}, {290, 110}};
    int now = 0;
    for (const Sample& sample : samples) {
        advance(sample.at - now);
        now = sample.at;
        EXPECT_EQ(box_.x(), sample.left) << sample.at << " ms";
    }
    EXPECT_TRUE(doneActions_.empty());
    // stop() finds the name in any case and returns true for a live movement. The box then stays
    // where it stopped and the done script comes once. A later stop() finds nothing and returns
    // false.
    EXPECT_TRUE(objectMovements().stop("BOX"));
    advance(1000);
    EXPECT_EQ(box_.x(), 110);
    EXPECT_EQ(doneActions_.size(), 1u);
    EXPECT_FALSE(objectMovements().stop("Box"));
}

TEST_F(ObjectMovementTest, RestoreReturnsTheObjectToItsStartAtTheEndOrStop) {
    // At speed 5 a step comes every 5 ms. The centre needs 10 steps of 2 from 100 to 120, taken at
    // 0 to 45 ms, so at 45 ms the left is 110. At 50 ms the movement ends and Restore puts the box
    // back at 90,90.
    start(box_, "120,100", 5, "Restore");
    advance(0);
    advance(45);
    EXPECT_EQ(box_.pos(), QPoint(110, 90));
    advance(5);
    EXPECT_EQ(box_.pos(), QPoint(90, 90));

    start(box_, "300,100", 5, "Restore");
    // With no advance(0) first, advancing 50 ms takes the 11 steps due at 0, 5, ..., 50 ms: centre
    // 122, left 112.
    advance(50);
    EXPECT_EQ(box_.pos(), QPoint(112, 90));
    // A stop also restores and posts the done script, hence two done scripts in all.
    objectMovements().stopAll();
    processPosted();
    EXPECT_EQ(box_.pos(), QPoint(90, 90));
    EXPECT_EQ(doneActions_.size(), 2u);
}

TEST_F(ObjectMovementTest, ASecondMovementOfTheSameObjectIsIgnoredWhileOthersMove) {
    TTomeletObj& other = create(definition(ObjectType::Rectangle, "Other", {0, 0, 10, 10}));
    // The refused second start gives no done script. The two done scripts counted later come from
    // the box and from other.
    ASSERT_TRUE(start(box_, "300,100", 10));
    EXPECT_FALSE(start(box_, "100,300", 10));
    ASSERT_TRUE(start(other, "0,100", 10, "LeftTop"));
    advance(100);
    // Eleven steps at 0 to 100 ms move the box's centre 22 pixels and other's top-left 22 pixels.
    EXPECT_EQ(box_.pos(), QPoint(112, 90));
    EXPECT_EQ(other.pos(), QPoint(0, 22));
    EXPECT_TRUE(objectMovements().stop("other"));
    EXPECT_EQ(objectMovements().activeCount(), 1u);
    objectMovements().stopAll();
    processPosted();
    EXPECT_EQ(objectMovements().activeCount(), 0u);
    EXPECT_EQ(doneActions_.size(), 2u);
}

// In the one-point case the centre goes from 100 to 104, which is two steps. After 20 ms the box
// stands there and the movement is over.
TEST_F(ObjectMovementTest, PathsWithoutLengthEndOrStandStill) {
    // No points: over at once. One point: there, then over.
    start(box_, "", 10);
    advance(0);
    EXPECT_EQ(doneActions_.size(), 1u);
    start(box_, "104,100", 10);
    advance(20);
    EXPECT_EQ(box_.pos(), QPoint(94, 90));
    EXPECT_EQ(doneActions_.size(), 2u);
    // A loop over the one spot where the object is waits for its stop without ticking.
    start(box_, "104,100,104,100", 10, "Loop");
    advance(100);
    EXPECT_TRUE(objectMovements().moving("Box"));
    EXPECT_EQ(clock_.activeTimers(), 0);
    objectMovements().stop("Box");
    processPosted();
    EXPECT_EQ(doneActions_.size(), 3u);
}

TEST_F(ObjectMovementTest, HugeCoordinatesMoveWithoutOverflow) {
    // Speed 1 takes a step per millisecond and the far point is never reached, so only the
    // direction is checked.
    start(box_, "2147483647,-2147483648", 1, "LeftTop");
    advance(0);
    advance(100);
    EXPECT_GT(box_.x(), 90);
    EXPECT_LT(box_.y(), 90);
    objectMovements().stopAll();
    processPosted();
    EXPECT_EQ(doneActions_.size(), 1u);
}

TEST_F(ObjectMovementTest, AMovementEndsWithItsObject) {
    start(box_, "300,100", 10, "Restore");
    advance(50);
    // Deleting the object ends its movement at once: it is no longer found and its timer is gone.
    // The done script still comes exactly once.
    delete &box_;
    EXPECT_FALSE(objectMovements().moving("Box"));
    EXPECT_EQ(clock_.activeTimers(), 0);
    advance(1000);
    EXPECT_EQ(doneActions_, std::vector<std::string>{"Done"});
}

} // namespace
} // namespace tomelet::testing
