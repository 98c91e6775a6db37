/*
 * Tests the track bar in two layers. TrackBarGeometry is checked alone, as arithmetic from bar
 * size, orientation, track and thumb sizes and range to the track and thumb rectangles, and back
 * again from a thumb edge to a value. The TTomeletTrackBar object is then checked as built from
 * publication keys. The fixture makes a bar bound to [Level] with Changed and Changing scripts,
 * and scriptsRun processes posted events first so deferred scripts are counted. bound also
 * subscribes the bar to variable changes, and the destructor drops that subscription.
 */
#include "objects/inputs/TTomeletTrackBar.h"
#include "objects/inputs/TrackBarGeometry.h"
#include "tests/support/ObjectFixture.h"

#include <initializer_list>
#include <utility>

namespace tomelet::testing {
namespace {

struct GeometryCase {
    const char* name;
    TrackBarGeometry geometry;
    int value;
    QRect track;
    QRect thumb;
};

// Geometry takes bar size, orientation, track size, thumb size, minimum and maximum, in that
// order. The track is centred across the bar: (20 - 3) / 2 = 8.5 gives y 8. The thumb travels the
// bar length minus its own, so 110 - 10 = 100 pixels for 0..100, and value 50 puts it at x 50.
TEST(TrackBarGeometryTest, TrackAndThumbFollowTheValue) {
    using enum TTrackBarOrientation;
    // Shifted range: 50 pixels of travel over -50..50 put value 0 at x 25. Vertical bars place the
    // minimum at the bottom (y 100). An empty range keeps the thumb at the start. A thumb wider
    // than the bar travels -2 pixels. INT_MIN..INT_MAX maps INT_MAX to the end without
    // overflowing.
    const GeometryCase cases[] = {
        {"middle",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100},
         50,
         {0, 8, 110, 3},
         {50, 0, 10, 20}},
        {"start",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100},
         0,
         {0, 8, 110, 3},
         {0, 0, 10, 20}},
        {"end",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100},
         100,
         {0, 8, 110, 3},
         {100, 0, 10, 20}},
        // 12.5 pixels: halves go to the even neighbour.
        {"half",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 800},
         100,
         {0, 8, 110, 3},
         {12, 0, 10, 20}},
        {"shifted range",
         {{60, 20}, trHorizontal, {5, 5}, {10, 10}, -50, 50},
         0,
         {0, 7, 60, 5},
         {25, 0, 10, 20}},
        {"vertical bottom",
         {{20, 110}, trVertical, {4, 4}, {10, 10}, 0, 100},
         0,
         {8, 0, 4, 110},
         {0, 100, 20, 10}},
        {"vertical top",
         {{20, 110}, trVertical, {4, 4}, {10, 10}, 0, 100},
         100,
         {8, 0, 4, 110},
         {0, 0, 20, 10}},
        {"empty range",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, 7, 7},
         7,
         {0, 8, 110, 3},
         {0, 0, 10, 20}},
        {"thumb wider than the bar",
         {{8, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100},
         100,
         {0, 8, 8, 3},
         {-2, 0, 10, 20}},
        {"whole integer range",
         {{110, 20}, trHorizontal, {3, 3}, {10, 10}, INT_MIN, INT_MAX},
         INT_MAX,
         {0, 8, 110, 3},
         {100, 0, 10, 20}},
    };
    for (const GeometryCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.geometry.trackRect(), test.track);
        EXPECT_EQ(test.geometry.thumbRect(test.value), test.thumb);
    }
}

// The inverse mapping clamps to the range: -40 gives 0 and 500 gives 100. On a vertical bar the
// value runs from the top down, so edge 30 of 100 pixels of travel gives 70. With no travel, edge
// 0 gives the minimum and any positive edge the maximum.
TEST(TrackBarGeometryTest, ADraggedThumbStandsForTheValueAtItsEdge) {
    using enum TTrackBarOrientation;
    const TrackBarGeometry horizontal{{110, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100};
    EXPECT_EQ(horizontal.valueAtThumbEdge(50), 50);
    EXPECT_EQ(horizontal.valueAtThumbEdge(-40), 0);
    EXPECT_EQ(horizontal.valueAtThumbEdge(500), 100);
    const TrackBarGeometry vertical{{20, 110}, trVertical, {3, 3}, {10, 10}, 0, 100};
    EXPECT_EQ(vertical.valueAtThumbEdge(0), 100);
    EXPECT_EQ(vertical.valueAtThumbEdge(30), 70);
    // A bar no longer than its thumb has nowhere to travel, and divides by nothing.
    const TrackBarGeometry cramped{{10, 20}, trHorizontal, {3, 3}, {10, 10}, 0, 100};
    EXPECT_EQ(cramped.valueAtThumbEdge(0), 0);
    EXPECT_EQ(cramped.valueAtThumbEdge(1), 100);
    const TrackBarGeometry empty{{110, 20}, trHorizontal, {3, 3}, {10, 10}, 5, 5};
    EXPECT_EQ(empty.valueAtThumbEdge(70), 5);
}

// A red track bar of 0..100, 110 x 20 at (20, 30), bound to [Level], on the white page.
class TrackBarTest : public ObjectFixture {
protected:
    using Keys = std::initializer_list<std::pair<PublicationKey, std::string>>;

    // Extra keys are added after the defaults; each test passes only keys the defaults do not set.
    TTomeletTrackBar& trackBar(Keys keys = {}, QRect geometry = {20, 30, 110, 20}) {
        ObjectDefinition made = definition(ObjectType::TrackBar, "Slider", geometry);
        made.fillColour = 0x0000FF;
        addKey(made, PublicationKey::VariableName, "[Level]");
        addKey(made, PublicationKey::Action, "Changed");
        addKey(made, PublicationKey::ChangingAction, "Changing");
        for (const auto& [key, value] : keys)
            addKey(made, key, value);
        return create<TTomeletTrackBar>(made);
    }

    std::string variable(std::string_view name) {
        return environment_.variables().LookupVariable(name);
    }
    void setVariable(std::string_view name, std::string_view value) {
        environment_.variables().SetVariable(name, value);
    }

    // The scripts that ran, the deferred ones included.
    std::vector<std::string> scriptsRun() {
        // Deferred scripts run only once posted events are processed, so they are flushed before
        // the recorded runs are read.
        processPosted();
        std::vector<std::string> names;
        for (const ObjectScriptRun& run : environment_.runs)
            names.push_back(run.script);
        return names;
    }

    // Forwards every variable change, name and optional value, to this bar. Only one subscription
    // is held, so each test calls bound at most once.
    TTomeletTrackBar& bound(Keys keys = {}) {
        TTomeletTrackBar& made = trackBar(keys);
        subscription_ = environment_.variables().subscribe(
            [&made](std::string_view name, std::optional<std::string_view> value) {
                made.ObjVarChanged(name, value);
            });
        return made;
    }

    // Drops the subscription when the test ends.
    ~TrackBarTest() override {
        if (subscription_) environment_.variables().unsubscribe(*subscription_);
    }

    std::optional<int> subscription_;
};

// A minimum of 300 alone pushes the maximum to 301, and a maximum of -5 alone pulls the minimum to
// -6. A start of 999 is clamped to 100. Align 1 makes the bar vertical, while 2 falls back to
// horizontal. ThumbSize and TrackSize set both sides of their parts.
TEST_F(TrackBarTest, KeysSetItsRangeSizesAndStartingValue) {
    struct Case {
        const char* name;
        Keys keys;
        int minimum, maximum, value;
        TTrackBarOrientation orientation;
        QSize thumb, track;
    };
    using enum TTrackBarOrientation;
    const Case cases[] = {
        {"defaults", {}, 0, 100, 0, trHorizontal, {10, 10}, {3, 3}},
        {"range and start",
         {{PublicationKey::Minimum, "10"},
          {PublicationKey::Maximum, "20"},
          {PublicationKey::InitialState, "15"}},
         10,
         20,
         15,
         trHorizontal,
         {10, 10},
         {3, 3}},
        {"a minimum past the maximum pushes it",
         {{PublicationKey::Minimum, "300"}},
         300,
         301,
         300,
         trHorizontal,
         {10, 10},
         {3, 3}},
        {"a maximum below the minimum pulls it",
         {{PublicationKey::Maximum, "-5"}},
         -6,
         -5,
         -5,
         trHorizontal,
         {10, 10},
         {3, 3}},
        {"start beyond the range",
         {{PublicationKey::InitialState, "999"}},
         0,
         100,
         100,
         trHorizontal,
         {10, 10},
         {3, 3}},
        {"vertical with sizes",
         {{PublicationKey::Align, "1"},
          {PublicationKey::ThumbSize, "6"},
          {PublicationKey::TrackSize, "8"}},
         0,
         100,
         0,
         trVertical,
         {6, 6},
         {8, 8}},
        {"orientation out of range",
         {{PublicationKey::Align, "2"}},
         0,
         100,
         0,
         trHorizontal,
         {10, 10},
         {3, 3}},
    };
    // Every row creates another bar with the same variable, so [Level] holds the latest bar's
    // starting value when checked.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TTomeletTrackBar& made = trackBar(test.keys);
        EXPECT_EQ(made.Minimum(), test.minimum);
        EXPECT_EQ(made.Maximum(), test.maximum);
        EXPECT_EQ(made.Value(), test.value);
        EXPECT_EQ(variable("Level"), std::to_string(test.value)) << "written at initialisation";
        EXPECT_EQ(made.Orientation(), test.orientation);
        EXPECT_EQ(QSize(made.ThumbWidth(), made.ThumbHeight()), test.thumb);
        EXPECT_EQ(QSize(made.TrackWidth(), made.TrackHeight()), test.track);
    }
    EXPECT_TRUE(scriptsRun().empty()) << "loading runs no script";
}

// The thumb spans x 50..59. A left click at 20 steps the value down by one to 49 and runs Changed.
// A left click at 100 steps it back to 50, and the right-button click changes nothing, leaving two
// Changed runs in all.
TEST_F(TrackBarTest, AClickBesideTheThumbStepsTowardsIt) {
    TTomeletTrackBar& made = trackBar({{PublicationKey::InitialState, "50"}});
    ASSERT_EQ(made.thumbRect(), QRect(50, 0, 10, 20));
    press(made, {20, 10});
    release(made, {20, 10});
    EXPECT_EQ(made.Value(), 49);
    EXPECT_EQ(variable("Level"), "49");
    EXPECT_EQ(scriptsRun(), std::vector<std::string>{"Changed"});
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::ValueChanged);
    EXPECT_EQ(environment_.runs[0].flags, 0);

    press(made, {100, 10});
    release(made, {100, 10});
    press(made, {100, 10}, Qt::RightButton);
    release(made, {100, 10}, Qt::RightButton);
    EXPECT_EQ(made.Value(), 50);
    EXPECT_EQ(scriptsRun().size(), 2u);
}

// Pressing at 53 grabs the thumb 3 pixels in. Moving to 56 puts its edge at 53 and moving to 60
// puts it at 57, while moves to 53 and to (60, 12) change nothing. Each Changing run already sees
// the new [Level], so the variable is written before the script runs.
TEST_F(TrackBarTest, DraggingRunsChangingAtEveryStepAndChangeOnceAtTheRelease) {
    TTomeletTrackBar& made = trackBar({{PublicationKey::InitialState, "50"}});
    std::vector<std::string> levelsSeen;
    environment_.onRun = [&](const ObjectScriptRun& run) {
        if (run.script == "Changing") {
            EXPECT_EQ(run.source, ObjectSource::ValueChanging);
            EXPECT_EQ(run.flags, ObjectRunFlag::RefusesPageChange);
            levelsSeen.push_back(variable("Level"));
        }
    };
    press(made, {53, 10});
    moveTo(made, {53, 10});
    moveTo(made, {56, 10});
    moveTo(made, {60, 10});
    moveTo(made, {60, 12});
    EXPECT_EQ(made.Value(), 57);
    EXPECT_EQ(levelsSeen, (std::vector<std::string>{"53", "57"}));
    EXPECT_TRUE(made.dragging());
    release(made, {60, 10});
    EXPECT_FALSE(made.dragging());
    EXPECT_EQ(scriptsRun(), (std::vector<std::string>{"Changing", "Changing", "Changed"}));

    // Back where it began: no change to report.
    environment_.runs.clear();
    press(made, {60, 10});
    moveTo(made, {80, 10});
    moveTo(made, {60, 10});
    release(made, {60, 10});
    EXPECT_EQ(scriptsRun(), (std::vector<std::string>{"Changing", "Changing"}));
}

// The press at 3 grabs the thumb 3 pixels in. The move to 20 runs Changing, and during that run
// the move to 40 sets the value to 37 without starting Changing again, so nested ends at 1.
TEST_F(TrackBarTest, ChangingDoesNotStartAgainWhileItRuns) {
    TTomeletTrackBar& made = trackBar();
    int nested = 0;
    environment_.onRun = [&](const ObjectScriptRun& run) {
        // The script waits, and the drag goes on meanwhile.
        if (run.script == "Changing" && nested++ == 0) moveTo(made, {40, 10});
    };
    press(made, {3, 10});
    moveTo(made, {20, 10});
    release(made, {40, 10});
    EXPECT_EQ(made.Value(), 37);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(variable("Level"), "37");
}

// The lower-case name still reaches [Level]. "500" clamps to 100, "x" gives 100 (the value the bar
// already had), "-7" and "" give 0, and "42.9" gives 42. No script runs for any of them.
TEST_F(TrackBarTest, ItsVariableMovesItWithoutScripts) {
    TTomeletTrackBar& made = bound();
    struct Case {
        const char* value;
        int expected;
    };
    for (const Case& test : {Case{"30", 30}, Case{"500", 100}, Case{"x", 100}, Case{"-7", 0},
                             Case{"", 0}, Case{"42.9", 42}}) {
        SCOPED_TRACE(test.value);
        setVariable("[level]", test.value);
        EXPECT_EQ(made.Value(), test.expected);
    }
    EXPECT_TRUE(scriptsRun().empty());

    // While the thumb is held, the drag decides.
    press(made, {made.thumbRect().left() + 2, 10});
    setVariable("[Level]", "90");
    EXPECT_EQ(made.Value(), 42);
    release(made, {made.thumbRect().left() + 2, 10});
}

// Narrowing the maximum to 40 clamps the value to 40 and writes the variable. A minimum of 60
// pushes the maximum to 61 and lifts the value to 60. Each clamp runs Changed. A minimum of
// INT_MAX cannot push the maximum higher, so the range becomes INT_MAX..INT_MAX.
TEST_F(TrackBarTest, NewEndsKeepTheValueInsideAndReportTheChange) {
    TTomeletTrackBar& made = trackBar({{PublicationKey::InitialState, "50"}});
    made.setMaximum(40);
    EXPECT_EQ(made.Value(), 40);
    EXPECT_EQ(variable("Level"), "40");
    made.setMinimum(60);
    EXPECT_EQ(made.Minimum(), 60);
    EXPECT_EQ(made.Maximum(), 61) << "the range never turns over";
    EXPECT_EQ(made.Value(), 60);
    made.setMinimum(0);
    EXPECT_EQ(made.Value(), 60) << "a wider range leaves the value";
    EXPECT_EQ(scriptsRun(), (std::vector<std::string>{"Changed", "Changed"}));
    made.setMinimum(INT_MAX);
    EXPECT_EQ(made.Maximum(), INT_MAX);
    EXPECT_EQ(made.Value(), INT_MAX);
}

// Grabbed 3 pixels in at 13 and dragged to 30, the value becomes 27. While suppressed, the
// variable is still written but no script runs. With an onChange handler set, setValue calls the
// handler once, and neither [Level] nor any script changes.
TEST_F(TrackBarTest, SuppressedEventsAndTheMediaPlayersHandlerReplaceTheScripts) {
    TTomeletTrackBar& made = trackBar();
    environment_.suppressed = true;
    made.setValue(10);
    press(made, {13, 10});
    moveTo(made, {30, 10});
    release(made, {30, 10});
    EXPECT_EQ(variable("Level"), "27") << "the variable is written all the same";
    EXPECT_TRUE(scriptsRun().empty());

    environment_.suppressed = false;
    int handled = 0;
    made.setOnChange([&handled] { ++handled; });
    made.setValue(3);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(variable("Level"), "27");
    EXPECT_TRUE(scriptsRun().empty());
}

// Hover scripts run with the Immediate flag, and not at all while the bar is disabled.
TEST_F(TrackBarTest, HoverScriptsRunOnlyWhileEnabled) {
    TTomeletTrackBar& made =
        trackBar({{PublicationKey::EnterAction, "Entered"}, {PublicationKey::ExitAction, "Left"}});
    enter(made);
    leave(made);
    made.setEnabledState(false);
    enter(made);
    leave(made);
    EXPECT_EQ(scriptsRun(), (std::vector<std::string>{"Entered", "Left"}));
    EXPECT_EQ(environment_.runs[0].flags, ObjectRunFlag::Immediate);
}

// The thumb spans x 50..59 at value 50, so (55, 10) is its face and (50, 0) its frame. The track
// is 3 pixels tall at y 8, so y 3 shows the page above it.
TEST_F(TrackBarTest, DrawsASunkenTrackAndARaisedThumbInItsFillColourOverThePage) {
    TTomeletTrackBar& made = trackBar({{PublicationKey::InitialState, "50"}});
    const QPoint origin = made.pos();
    QImage shown = render();
    EXPECT_EQ(QColor(shown.pixel(origin + QPoint(55, 10))), QColor(Qt::red)) << "thumb";
    EXPECT_LT(QColor(shown.pixel(origin + QPoint(20, 8))).value(), 128) << "the track's shade";
    EXPECT_EQ(QColor(shown.pixel(origin + QPoint(20, 3))), QColor(Qt::white)) << "the page";
    EXPECT_NE(QColor(shown.pixel(origin + QPoint(50, 0))), QColor(Qt::red)) << "the thumb's frame";

    made.setEnabledState(false);
    shown = render();
    const QColor veiled(shown.pixel(origin + QPoint(55, 10)));
    // Disabled, the thumb face keeps a strong red and its green comes out near 192 * 165 / 255,
    // about 124.
    EXPECT_NEAR(veiled.green(), 192 * 165 / 255, 2) << "the grey veil over the thumb";
    EXPECT_GT(veiled.red(), 200);
    EXPECT_EQ(QColor(shown.pixel(origin + QPoint(20, 3))), QColor(Qt::white));
}

// An equal minimum and maximum are kept, not pushed apart, and the start of 9 is clamped to 5. A
// drag cannot move the value.
TEST_F(TrackBarTest, AnEmptyRangeDrawsTheThumbAtTheStart) {
    TTomeletTrackBar& made = trackBar({{PublicationKey::Minimum, "5"},
                                       {PublicationKey::Maximum, "5"},
                                       {PublicationKey::InitialState, "9"}});
    EXPECT_EQ(made.Value(), 5);
    EXPECT_EQ(made.thumbRect(), QRect(0, 0, 10, 20));
    EXPECT_EQ(QColor(render().pixel(made.pos() + QPoint(5, 10))), QColor(Qt::red));
    press(made, {5, 10});
    moveTo(made, {90, 10});
    release(made, {90, 10});
    EXPECT_EQ(made.Value(), 5);
}

// The pictures set the part sizes: the thumb picture gives 12 x 18 and the track picture 40 x 6.
// At the maximum the thumb sits at 110 - 12 = 98 and keeps the bar's full height of 20.
TEST_F(TrackBarTest, PicturesGiveTheirSizesAndAreDrawnInPlaceOfTheFrames) {
    TemporaryFolder folder;
    QImage thumb(12, 18, QImage::Format_RGB32);
    thumb.fill(Qt::blue);
    const std::string thumbFile = (folder.path() / "thumb.png").string();
    ASSERT_TRUE(thumb.save(QString::fromStdString(thumbFile)));
    QImage track(40, 6, QImage::Format_RGB32);
    track.fill(Qt::green);
    const std::string trackFile = (folder.path() / "track.png").string();
    ASSERT_TRUE(track.save(QString::fromStdString(trackFile)));

    TTomeletTrackBar& made = trackBar({{PublicationKey::ThumbImage, thumbFile},
                                       {PublicationKey::TrackImage, trackFile},
                                       {PublicationKey::ThumbTransparentColour, "536870911"},
                                       {PublicationKey::TrackTransparentColour, "536870911"},
                                       {PublicationKey::InitialState, "100"}});
    EXPECT_EQ(QSize(made.ThumbWidth(), made.ThumbHeight()), QSize(12, 18));
    EXPECT_EQ(QSize(made.TrackWidth(), made.TrackHeight()), QSize(40, 6));
    EXPECT_EQ(made.thumbRect(), QRect(98, 0, 12, 20));
    const QImage shown = render();
    EXPECT_EQ(QColor(shown.pixel(made.pos() + QPoint(104, 10))), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(made.pos() + QPoint(10, 10))), QColor(Qt::green))
        << "the track picture stretched along the bar";

    // A picture that cannot be read leaves the sizes and draws the frames.
    TTomeletTrackBar& missing = trackBar({{PublicationKey::ThumbImage, "nowhere.png"}});
    EXPECT_EQ(QSize(missing.ThumbWidth(), missing.ThumbHeight()), QSize(10, 10));
    EXPECT_EQ(QColor(render().pixel(missing.pos() + QPoint(5, 10))), QColor(Qt::red));
}

} // namespace
} // namespace tomelet::testing
