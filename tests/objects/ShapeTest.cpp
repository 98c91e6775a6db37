/*
 * Checks how ellipse, rounded-rectangle and rectangle page objects draw and where they take
 * clicks. Every test runs on ShapeFixture with a second object placed before the shape is created.
 * Drawing cases come from a ShapeLook table: each row is rendered and compared with a stored
 * reference image cropped around the shape. Hit cases come from a HitCase table: each point is
 * resolved with childAt and must land either on the shape or on the object below. Further tests
 * check that the click area follows a resize or a move, and that curved shapes let the page show
 * through.
 */
#include "objects/shapes/TTomeletCircle.h"
#include "objects/shapes/TTomeletRoundRect.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ShapeFixture.h"

namespace tomelet::testing {
namespace {

// The green rectangle covers the left half of every shape.
const QRect ShapeArea(20, 20, 60, 40);
// BelowArea spans x 10..49 and y 10..69, so it lies under the whole height of the shape's left
// part (x 20..49). Every left-side miss in the hit table lands on it rather than on the bare page.
const QRect BelowArea(10, 10, 40, 60);

class ShapeTest : public ShapeFixture {
protected:
    // placeBelow runs in the constructor, so below_ exists before any shape a test creates. The
    // hit tests expect the later-created shape to win at points on its figure.
    ShapeTest() : below_(&placeBelow(BelowArea)) {}

    TTomeletObj* below_;
};

// One drawing case. The defaults give a one-pixel, solid-line, solid-filled, opaque shape, so each
// table row states only the fields it changes, in declaration order.
struct ShapeLook {
    const char* reference;
    ObjectType type;
    int lineWidth = 1;
    int lineStyle = 0;
    int fillPattern = ObjectLook::SolidFill;
    bool transparent = false;
};

// Each instantiated row reaches the test body through GetParam.
class ShapeReferenceTest : public ShapeTest, public ::testing::WithParamInterface<ShapeLook> {};

// Anti-aliased edges may differ by a shade between Qt builds, within ReferenceChannelTolerance.
TEST_P(ShapeReferenceTest, LooksAsTheReference) {
    const ShapeLook& look = GetParam();
    // Every case uses the same area and colours; only the look fields copied below vary, so each
    // reference differs from the others only in the look.
    ObjectDefinition made = definition(look.type, "Shape", ShapeArea);
    made.fillColour = 0xFF8000; // blue with a little green
    made.lineColour = 0x0000C0; // dark red
    made.lineWidth = look.lineWidth;
    made.lineStyle = look.lineStyle;
    made.fillPattern = look.fillPattern;
    made.transparent = look.transparent;
    create(made);
    // The crop grows ShapeArea by 4 pixels on every side, so the comparison also covers a margin
    // around the shape's rectangle as well as its inside.
    EXPECT_TRUE(matchesReference(render().copy(ShapeArea.adjusted(-4, -4, 4, 4)),
                                 "tests/objects/reference", look.reference));
}

// Aggregate order is reference, type, lineWidth, lineStyle, fillPattern, transparent. For example,
// the second row sets width 3, style 1 and a hollow fill, and leaves transparent false. The lambda
// turns each reference name into the test case name through caseName.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeReferenceTest,
    ::testing::Values(
        ShapeLook{"ellipse-solid", ObjectType::Circle},
        ShapeLook{"ellipse-hollow-dashed", ObjectType::Circle, 3, 1, ObjectLook::HollowFill},
        ShapeLook{"ellipse-pattern-see-through", ObjectType::Circle, 0, 0, 5, true},
        ShapeLook{"ellipse-pattern-opaque-dotted", ObjectType::Circle, 1, 2, 6},
        ShapeLook{"roundrect-solid", ObjectType::RoundRectangle},
        ShapeLook{"roundrect-thick-border", ObjectType::RoundRectangle, 6},
        ShapeLook{"roundrect-raised-draws-solid", ObjectType::RoundRectangle, 3, 5},
        ShapeLook{"roundrect-clear-border", ObjectType::RoundRectangle, 4, 7},
        ShapeLook{"rectangle-pattern-see-through", ObjectType::Rectangle, 2, 0, 3, true}),
    [](const ::testing::TestParamInfo<ShapeLook>& info) { return caseName(info.param.reference); });

// The radius is half the shorter side when that side is small: 99 x 12 gives 6 and 8 x 30 gives 4.
// A 200 x 100 rectangle gives 10, and an empty rectangle gives 0.
TEST(RoundedCornerRadius, ShortSidesShrinkTheArcToHalfTheSide) {
    struct Case {
        QRectF rect;
        qreal radius;
    };
    const Case cases[] = {
        {{0, 0, 99, 12}, 6}, {{0, 0, 200, 100}, 10}, {{0, 0, 8, 30}, 4}, {{0, 0, 0, 0}, 0}};
    // The failure message prints the rectangle's size, since the table rows have no names.
    for (const Case& each : cases)
        EXPECT_EQ(roundedCornerRadius(each.rect), each.radius)
            << each.rect.width() << " x " << each.rect.height();
}

// One click point. Only the hollow-ellipse row overrides the solid default fill.
struct HitCase {
    const char* what;
    ObjectType type;
    QPoint point; // relative to the shape's top-left
    bool onShape;
    int fillPattern = ObjectLook::SolidFill;
};

class ShapeHitTest : public ShapeTest, public ::testing::WithParamInterface<HitCase> {};

// The pages are shown before asking childAt. The point is the shape's top-left in page coordinates
// plus the case offset.
TEST_P(ShapeHitTest, ClicksOutsideTheFigureReachWhatLiesBelow) {
    const HitCase& hit = GetParam();
    ObjectDefinition made = definition(hit.type, "Shape", ShapeArea);
    made.fillPattern = hit.fillPattern;
    TTomeletObj& shape = create(made);
    pages_->show();
    QWidget* receiver = page().childAt(ShapeArea.topLeft() + hit.point);
    if (hit.onShape)
        EXPECT_EQ(receiver, &shape);
    else
        EXPECT_EQ(receiver, below_);
}

// For the 60 x 40 ellipse, (1, 20) on the horizontal axis is on it, while (2, 2) is off it. A
// hollow fill still takes the centre click. The rounded rectangle misses at (1, 1) but takes (4,
// 4) inside the arc and points on its straight edges. A plain rectangle takes its very corner.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeHitTest,
    ::testing::Values(
        HitCase{"ellipse centre", ObjectType::Circle, {30, 20}, true},
        HitCase{"ellipse left end", ObjectType::Circle, {1, 20}, true},
        HitCase{"ellipse top", ObjectType::Circle, {30, 1}, true},
        HitCase{"ellipse top-left corner", ObjectType::Circle, {2, 2}, false},
        HitCase{"ellipse bottom-left corner", ObjectType::Circle, {3, 36}, false},
        HitCase{
            "hollow ellipse centre", ObjectType::Circle, {30, 20}, true, ObjectLook::HollowFill},
        HitCase{"rounded top-left corner", ObjectType::RoundRectangle, {1, 1}, false},
        HitCase{"rounded bottom-left corner", ObjectType::RoundRectangle, {1, 37}, false},
        HitCase{"rounded top edge", ObjectType::RoundRectangle, {12, 0}, true},
        HitCase{"rounded left edge", ObjectType::RoundRectangle, {0, 20}, true},
        HitCase{"rounded inside the arc", ObjectType::RoundRectangle, {4, 4}, true},
        HitCase{"rectangle corner", ObjectType::Rectangle, {0, 0}, true}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return caseName(info.param.what); });

// (58, 38) is inside the 60 x 40 box but outside its ellipse, so it first resolves to whatever
// childAt finds at an empty page point. After the resize to 120 x 80, the point lies near the
// ellipse's centre.
TEST_F(ShapeTest, TheClickAreaFollowsTheShapeWhenItIsResized) {
    TTomeletObj& ellipse = create(definition(ObjectType::Circle, "Shape", ShapeArea));
    pages_->show();
    const QPoint farCorner = ShapeArea.topLeft() + QPoint(58, 38);
    ASSERT_EQ(page().childAt(farCorner), page().childAt(QPoint(300, 200)));
    ellipse.resize(120, 80);
    EXPECT_EQ(page().childAt(farCorner), &ellipse);
}

// The ellipse starts half off the page at x -50. After moving to (100, 80), the offset (20, 30)
// lies on its horizontal axis, 30 pixels from a centre with a 50-pixel half width.
TEST_F(ShapeTest, APartOutsideThePageTakesClicksOnceMovedIn) {
    TTomeletObj& ellipse = create(definition(ObjectType::Circle, "Shape", {-50, 80, 100, 60}));
    pages_->show();
    ellipse.move(100, 80);
    EXPECT_EQ(page().childAt(QPoint(100, 80) + QPoint(20, 30)), &ellipse);
}

// Both curved types must report IsTransparent and must not set WA_OpaquePaintEvent, so Qt does not
// treat them as painting every pixel of their rectangle.
TEST_F(ShapeTest, EllipsesAndRoundedRectanglesAlwaysLetThePageShow) {
    for (ObjectType type : {ObjectType::Circle, ObjectType::RoundRectangle}) {
        const TTomeletObj& shape = create(definition(type, "Shape", ShapeArea));
        EXPECT_TRUE(shape.IsTransparent());
        EXPECT_FALSE(shape.testAttribute(Qt::WA_OpaquePaintEvent));
    }
}

} // namespace
} // namespace tomelet::testing
