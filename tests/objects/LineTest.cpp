/*
 * Tests lines in two ways. Pure geometry functions turn two end points, a line width and arrow
 * flags into a bounding box and arrow-head corners. TTomeletLine objects are built from
 * publication definitions through ShapeFixture. The object tests check that the end points, not
 * the given box, decide the geometry, that bits of the EndCaps key pick the arrows, that moves and
 * resizes carry the points along, and that the mouse hits only the drawn line. Reference tests
 * render a 70 x 50 region and compare it with stored images.
 */
#include "objects/shapes/LineGeometry.h"
#include "objects/shapes/TTomeletLine.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ShapeFixture.h"

namespace tomelet::testing {
namespace {

struct BoundsCase {
    const char* what;
    QPoint start;
    QPoint end;
    int lineWidth;
    LineArrows arrows;
    QRect bounds;
};

class LineBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(LineBoundsTest, CoversTheLineAndItsHeads) {
    const BoundsCase& line = GetParam();
    EXPECT_EQ(lineBounds(line.start, line.end, line.lineWidth, line.arrows), line.bounds);
}

// A one-pixel line takes two pixels below or right of its points, whichever way it is drawn. Wider
// lines are centred on the points: width 6 at y 50 spans 47 to 52, and width 0 gets two pixels
// from 49. An arrow head at width 3 is 16 across, so the box spans 42 to 57.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineBoundsTest,
    ::testing::Values(
        BoundsCase{"thin horizontal lies below", {10, 50}, {110, 50}, 1, {}, {10, 50, 100, 2}},
        BoundsCase{"thin horizontal drawn leftwards", {110, 50}, {10, 50}, 1, {}, {10, 50, 100, 2}},
        BoundsCase{"wide horizontal is centred", {10, 50}, {110, 50}, 6, {}, {10, 47, 100, 6}},
        BoundsCase{"no width is centred too", {10, 50}, {110, 50}, 0, {}, {10, 49, 100, 2}},
        BoundsCase{"thin vertical lies right", {30, 10}, {30, 90}, 1, {}, {30, 10, 2, 80}},
        BoundsCase{"wide vertical is centred", {30, 90}, {30, 10}, 4, {}, {28, 10, 4, 80}},
        BoundsCase{"slanted grows on every side", {10, 10}, {50, 30}, 2, {}, {9, 9, 42, 22}},
        BoundsCase{"arrow at the end", {10, 50}, {110, 50}, 3, {false, true}, {10, 42, 100, 16}},
        BoundsCase{"arrow at the start", {10, 50}, {110, 50}, 3, {true, false}, {10, 42, 100, 16}},
        BoundsCase{
            "arrow widens a thin vertical", {30, 10}, {30, 90}, 1, {false, true}, {26, 10, 8, 80}},
        BoundsCase{
            "arrow on a line of no length", {40, 40}, {40, 40}, 1, {false, true}, {36, 32, 8, 10}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return caseName(info.param.what); });

TEST(ArrowCorners, AnIsoscelesHeadPointingAwayFromTheLine) {
    // Width 3: 16 pixels long and 16 wide at the base.
    const std::array<QPointF, 3> head = arrowCorners({110, 50}, {10, 50}, 3);
    // The tip is the first point passed. The base lies 16 back along the line, 8 to either side of
    // it.
    EXPECT_EQ(head[0], QPointF(110, 50));
    EXPECT_EQ(head[1], QPointF(94, 58));
    EXPECT_EQ(head[2], QPointF(94, 42));
    const std::array<QPointF, 3> up = arrowCorners({30, 10}, {30, 90}, 1);
    EXPECT_EQ(up[1].y(), 18) << "the head of a line drawn upwards points up";
}

class LineTest : public ShapeFixture {
protected:
    static ObjectDefinition line(QPoint start, QPoint end, int lineWidth, int endCaps = 0) {
        // The box the publication gives is not the line's: the points decide.
        ObjectDefinition result = definition(ObjectType::Line, "Line", {0, 0, 5, 5});
        result.lineEndPoints = LineEndPoints{start.x(), start.y(), end.x(), end.y()};
        result.lineWidth = lineWidth;
        result.lineColour = 0x800000; // dark blue
        // EndCaps is added only when it is not zero, so a zero tests the object without the key.
        if (endCaps) result.classKeys.push_back({PublicationKey::EndCaps, std::to_string(endCaps)});
        return result;
    }
};

TEST_F(LineTest, ThePointsDecideTheBoxAndEndCapsBitsTheArrows) {
    struct Case {
        int endCaps;
        LineArrows arrows;
    };
    // Bit value 1 gives the arrow at the start and 512 the arrow at the end; 513 gives both and 2
    // gives neither.
    for (const Case& each : {Case{0, {}}, Case{1, {true, false}}, Case{512, {false, true}},
                             Case{513, {true, true}}, Case{2, {}}}) {
        auto& made = create<TTomeletLine>(line({10, 50}, {110, 50}, 3, each.endCaps));
        EXPECT_EQ(made.arrows(), each.arrows) << each.endCaps;
        // The width stays 100 with any arrows, since a head widens the box only across a
        // horizontal line.
        EXPECT_EQ(made.geometry().width(), 100) << each.endCaps;
        delete &made;
    }
}

TEST_F(LineTest, AWiderBorderOrAnArrowReLaysTheLineOut) {
    auto& made = create<TTomeletLine>(line({10, 50}, {110, 50}, 1));
    EXPECT_EQ(made.geometry(), QRect(10, 50, 100, 2));
    ObjectLook wider = made.look();
    wider.lineWidth = 6;
    made.setLook(wider);
    // A new look with width 6 re-lays the box centred on the line: 50 - 3 = 47.
    EXPECT_EQ(made.geometry(), QRect(10, 47, 100, 6));
    // Width 6: a head 28 pixels long and wide.
    made.setArrows({false, true});
    // The head is centred the same way: 50 - 28 / 2 = 36.
    EXPECT_EQ(made.geometry(), QRect(10, 36, 100, 28));
}

TEST_F(LineTest, AMoveTakesThePointsAlong) {
    auto& made = create<TTomeletLine>(line({10, 50}, {110, 50}, 1, 512));
    const QRect before = made.geometry();
    // Moving the box by (30, 40) moves both points by the same amount.
    made.placeAt(before.translated(30, 40));
    EXPECT_EQ(made.startPoint(), QPoint(40, 90));
    EXPECT_EQ(made.endPoint(), QPoint(140, 90));
    EXPECT_EQ(made.geometry(), before.translated(30, 40));
}

TEST_F(LineTest, ANewSizeFitsTheLineIntoTheBoxKeepingItsDirection) {
    struct Case {
        QPoint start;
        QPoint end;
        QPoint fittedStart;
        QPoint fittedEnd;
    };
    // Each point keeps its corner of the box. In the first case the start, at low x and high y,
    // goes to (20, 130), the box's left and bottom. The end goes to (220, 30), the box's right and
    // top.
    const QRect box(20, 30, 200, 100);
    for (const Case& each : {Case{{10, 90}, {90, 10}, {20, 130}, {220, 30}},
                             Case{{90, 10}, {10, 90}, {220, 30}, {20, 130}},
                             Case{{10, 10}, {90, 90}, {20, 30}, {220, 130}},
                             Case{{90, 90}, {10, 10}, {220, 130}, {20, 30}}}) {
        auto& made = create<TTomeletLine>(line(each.start, each.end, 1));
        made.placeAt(box);
        EXPECT_EQ(made.startPoint(), each.fittedStart);
        EXPECT_EQ(made.endPoint(), each.fittedEnd);
        delete &made;
    }
}

TEST_F(LineTest, OnlyTheDrawnLineTakesTheMouse) {
    auto& made = create<TTomeletLine>(line({20, 20}, {120, 120}, 3));
    pages_->show();
    // (70, 70) lies on the diagonal from (20, 20) to (120, 120). (100, 30) is inside the bounding
    // box but away from the line, so the page finds no child there.
    EXPECT_EQ(page().childAt(70, 70), &made);
    EXPECT_EQ(page().childAt(100, 30), nullptr) << "inside the box, away from the line";
}

struct LineLook {
    const char* reference;
    QPoint start;
    QPoint end;
    int lineWidth;
    int lineStyle = 0;
    int endCaps = 0;
};

class LineReferenceTest : public LineTest, public ::testing::WithParamInterface<LineLook> {};

// Anti-aliased edges may differ by a shade between Qt builds, within ReferenceChannelTolerance.
TEST_P(LineReferenceTest, LooksAsTheReference) {
    const LineLook& look = GetParam();
    ObjectDefinition made = line(look.start, look.end, look.lineWidth, look.endCaps);
    made.lineStyle = look.lineStyle;
    create(made);
    EXPECT_TRUE(
        matchesReference(render().copy(0, 0, 70, 50), "tests/objects/reference", look.reference));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReferenceTest,
    ::testing::Values(LineLook{"line-thin-horizontal", {10, 20}, {60, 20}, 1},
                      LineLook{"line-no-width-clear-still-drawn", {10, 20}, {60, 20}, 0, 7},
                      LineLook{"line-dashed-vertical", {30, 5}, {30, 45}, 2, 1},
                      LineLook{"line-slanted-both-arrows", {10, 40}, {60, 10}, 2, 0, 513},
                      LineLook{"line-thick-end-arrow", {5, 25}, {60, 25}, 3, 0, 512}),
    [](const ::testing::TestParamInfo<LineLook>& info) { return caseName(info.param.reference); });

} // namespace
} // namespace tomelet::testing
