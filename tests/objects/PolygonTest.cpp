/*
 * Tests polygon objects, first the parsing of a points text on its own and then the widget built
 * from it: its geometry, which page points it takes clicks at, hover scripts, pictures and
 * rendering against reference images. Clicks are checked through page().childAt against an object
 * that the PolygonTest fixture places underneath every polygon. A point outside the figure must
 * reach that object, and one inside must reach the polygon. PolygonPictureTest writes a 40 x 40
 * PNG into a temporary folder before each test, so pictures can be loaded from a real file.
 */
#include "objects/shapes/PolygonPoints.h"
#include "objects/shapes/TTomeletPolygon.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ShapeFixture.h"

#include <QEnterEvent>

namespace tomelet::testing {
namespace {

// One parse case: a label that becomes the test name, the points text, and the exact points
// expected.
struct PointsCase {
    const char* what;
    const char* text;
    std::vector<QPoint> points;
};

class PolygonPointsTest : public ::testing::TestWithParam<PointsCase> {};

// Compares whole vectors, so a wrong point count fails as surely as a wrong coordinate; the input
// text is printed on failure.
TEST_P(PolygonPointsTest, ReadsWhatTheTextGives) {
    EXPECT_EQ(readPolygonPoints(GetParam().text), GetParam().points) << GetParam().text;
}

// The first item is a count, and the later items pair up as x,y. "3,5,5" expects only two points,
// the second at the origin, while a count of 2147483647 with four coordinates expects three, so
// the coordinates present limit the point count. Items that are not plain integers, such as "x" or
// "3.5", read as 0, and " 4 " reads as 4. The minimum int is written -2147483647 - 1 because the
// literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolygonPointsTest,
    ::testing::Values(
        PointsCase{"triangle", "3,0,0,100,0,50,80", {{0, 0}, {100, 0}, {50, 80}}},
        PointsCase{"empty text", "", {}}, PointsCase{"count of zero", "0,1,2", {}},
        PointsCase{"negative count", "-2,1,2,3,4", {}},
        PointsCase{"unreadable count", "three,1,2,3,4", {}},
        PointsCase{"count beyond 32 bits", "99999999999,1,2", {}},
        PointsCase{"coordinates beyond the count ignored", "2,1,2,3,4,5,6", {{1, 2}, {3, 4}}},
        PointsCase{"garbage items count as 0", "2,10,x,3.5,40", {{10, 0}, {0, 40}}},
        PointsCase{"blank items and spaces", "3,1,,2, 4 ,5,6", {{1, 0}, {2, 4}, {5, 6}}},
        PointsCase{"truncated pair", "2,7,8,9", {{7, 8}, {9, 0}}},
        PointsCase{"trailing comma", "2,7,8,", {{7, 8}, {0, 0}}},
        PointsCase{"missing points lie at the origin", "3,5,5", {{5, 5}, {0, 0}}},
        PointsCase{
            "huge count with few coordinates", "2147483647,5,5,6,6", {{5, 5}, {6, 6}, {0, 0}}},
        PointsCase{"negative and extreme coordinates",
                   "2,-5,2147483647,-2147483648,0",
                   {{-5, 2147483647}, {-2147483647 - 1, 0}}}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return caseName(info.param.what); });

// Base fixture for the polygon widget tests.
class PolygonTest : public ShapeFixture {
protected:
    // The object below covers 0,0 to 200,150, so every polygon in these tests lies over it.
    PolygonTest() : below_(&placeBelow({0, 0, 200, 150})) {}

    // Builds a polygon with fixed fill and line colours. The Points key is added only for non-null
    // text, so nullptr tests the path with no points at all.
    TTomeletPolygon& polygon(QRect geometry, const char* points) {
        ObjectDefinition made = definition(ObjectType::Polygon, "Polygon", geometry);
        made.fillColour = 0xFF8000;
        made.lineColour = 0x0000C0;
        if (points) made.classKeys.push_back({PublicationKey::Points, points});
        return create<TTomeletPolygon>(made);
    }

    // What childAt must return wherever a polygon does not take the click.
    TTomeletObj* below_;
};

// The 10 x 10 given in the definition is replaced by the points' extent of 100 x 80. At y=70 the
// left edge, from (0,0) to (50,80), is at x=43.75 and the right edge at x=56.25, so (5,70) and
// (95,70) fall outside. At y=78 the edges are at 48.75 and 51.25, so (50,78) is inside.
TEST_F(PolygonTest, ATriangleTakesItsSizeAndOnlyItsInsideTakesClicks) {
    TTomeletPolygon& triangle = polygon({20, 20, 10, 10}, "3,0,0,100,0,50,80");
    pages_->show();
    EXPECT_EQ(triangle.geometry(), QRect(20, 20, 100, 80));
    struct Hit {
        QPoint point; // relative to the triangle
        bool onTriangle;
    };
    for (const Hit& hit : {Hit{{50, 30}, true}, Hit{{2, 1}, true}, Hit{{50, 78}, true},
                           Hit{{5, 70}, false}, Hit{{95, 70}, false}, Hit{{20, 60}, false}}) {
        // childAt takes page coordinates, so the triangle's origin at (20,20) is added.
        QWidget* receiver = page().childAt(QPoint(20, 20) + hit.point);
        EXPECT_EQ(receiver, hit.onTriangle ? static_cast<QWidget*>(&triangle) : below_)
            << hit.point.x() << "," << hit.point.y();
    }
}

// With no points the figure is the object's own rectangle. Its corners are listed as exclusive
// coordinates (60,40), while 79,59 is the last pixel inside the 60 x 40 object at 20,20.
TEST_F(PolygonTest, WithoutPointsItIsARectangleOverTheObject) {
    TTomeletPolygon& plain = polygon({20, 20, 60, 40}, nullptr);
    pages_->show();
    EXPECT_EQ(plain.geometry(), QRect(20, 20, 60, 40));
    const std::vector<QPoint> corners = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
    EXPECT_EQ(plain.points(), corners);
    for (const QPoint corner : {QPoint(20, 20), QPoint(79, 20), QPoint(20, 59), QPoint(79, 59)})
        EXPECT_EQ(page().childAt(corner), &plain) << corner.x() << "," << corner.y();
}

// The geometry reaches from the object's origin to the largest coordinate, 60, and not just over
// the points' 30 x 30 bounding box.
TEST_F(PolygonTest, AFigureAwayFromTheCornerIsNotCutOff) {
    TTomeletPolygon& square = polygon({20, 20, 10, 10}, "4,30,30,60,30,60,60,30,60");
    EXPECT_EQ(square.geometry(), QRect(20, 20, 60, 60));
}

// Each text here parses to no points, so the definition's 30 x 30 stays. Each object is deleted so
// that only the huge one is on the page for the click checks.
TEST_F(PolygonTest, UnreadablePointsGiveARectangleAndHugeOnesDoNotBreakThePage) {
    for (const char* text : {"garbage", ",,,", "-1,5,5", "0"}) {
        TTomeletPolygon& made = polygon({20, 20, 30, 30}, text);
        EXPECT_EQ(made.geometry(), QRect(20, 20, 30, 30)) << text;
        delete &made;
    }
    // A coordinate of 2147483647 must still give a figure that takes clicks and can be drawn. Page
    // (190,140) is (170,120) relative to the figure, below its greatest y of 40.
    TTomeletPolygon& huge = polygon({20, 20, 30, 30}, "3,0,0,2147483647,0,0,40");
    pages_->show();
    EXPECT_EQ(page().childAt(30, 30), &huge);
    EXPECT_EQ(page().childAt(190, 140), below_) << "below the long edge";
    EXPECT_FALSE(render().isNull());
}

// setPoints replaces the whole list and the geometry follows it, 40 x 40 here.
TEST_F(PolygonTest, ANewListReplacesTheOldOne) {
    TTomeletPolygon& made = polygon({20, 20, 10, 10}, "3,0,0,100,0,50,80");
    made.setPoints("4,0,0,40,0,40,40,0,40");
    EXPECT_EQ(made.points().size(), 4u);
    EXPECT_EQ(made.geometry(), QRect(20, 20, 40, 40));
}

// Enter and leave are sent directly. The environment records each script run in order with its
// source, and nothing more is added once the object is disabled.
TEST_F(PolygonTest, HoverRunsTheEnterAndExitActionsOnlyWhileEnabled) {
    ObjectDefinition made = definition(ObjectType::Polygon, "Polygon", {20, 20, 10, 10});
    made.classKeys = {{PublicationKey::Points, "3,0,0,50,0,0,50"},
                      {PublicationKey::EnterAction, "Entered"},
                      {PublicationKey::ExitAction, "Left"}};
    TTomeletPolygon& polygon = create<TTomeletPolygon>(made);
    const auto hover = [&polygon] {
        const QPointF inside(5, 5);
        // QEnterEvent takes local, scene and global positions. sendEvent delivers at once, so the
        // runs can be checked right after hover returns.
        QEnterEvent enter(inside, inside, polygon.mapToGlobal(inside));
        QCoreApplication::sendEvent(&polygon, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&polygon, &leave);
    };
    hover();
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[0].script, "Entered");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::MouseEnter);
    EXPECT_EQ(environment_.runs[1].script, "Left");
    EXPECT_EQ(environment_.runs[1].source, ObjectSource::MouseExit);
    polygon.setEnabledState(false);
    hover();
    EXPECT_EQ(environment_.runs.size(), 2u);
}

// A 40 x 40 picture: a blue square from (10,10) to (30,30) on magenta paper, which fills the
// bottom-left pixel and so is the picture's own transparent colour.
class PolygonPictureTest : public PolygonTest {
protected:
    // RGB32 has no alpha channel, so the clear paper comes only from the bottom-left pixel's
    // colour. The file is written before any test creates an object from it.
    PolygonPictureTest() {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        painter.fillRect(10, 10, 20, 20, Qt::blue);
        painter.end();
        picture.save(QString::fromStdString(file_), "PNG");
    }

    // Line width 0 keeps a border off the sampled pixels. Any extra keys follow Points and
    // FileName.
    TTomeletPolygon& withPicture(const char* points, std::vector<ObjectKeyValue> keys) {
        ObjectDefinition made = definition(ObjectType::Polygon, "Polygon", {20, 20, 10, 10});
        made.fillColour = 0x00FFFF; // yellow
        made.lineWidth = 0;
        if (points) made.classKeys.push_back({PublicationKey::Points, points});
        made.classKeys.push_back({PublicationKey::FileName, file_});
        for (ObjectKeyValue& key : keys)
            made.classKeys.push_back(std::move(key));
        return create<TTomeletPolygon>(made);
    }

    // Polygons here sit at (20,20), so figure-relative points are moved into page coordinates.
    static QColor shownAt(const QImage& page, QPoint relative) {
        return page.pixelColor(QPoint(20, 20) + relative);
    }

    // folder_ is declared before file_, so it exists when file_'s initializer asks for its path.
    TemporaryFolder folder_;
    std::string file_ = (folder_.path() / "square.png").string();
};

// The figure's long edge is x+y=40. (14,14) sums to 28, so it is inside and on the blue square.
// (4,4) is inside on the magenta paper, so the fill shows. (28,28) sums to 56, so it is outside,
// and the colour expected there is the same one other tests expect wherever neither figure nor
// picture shows.
TEST_F(PolygonPictureTest, ThePictureShowsInsideTheFigureOverItsFill) {
    withPicture("3,0,0,40,0,0,40", {});
    const QImage shown = render();
    EXPECT_EQ(shownAt(shown, {14, 14}), QColor(Qt::blue)) << "picture inside the figure";
    EXPECT_EQ(shownAt(shown, {4, 4}), QColor(Qt::yellow)) << "clear paper shows the fill";
    EXPECT_EQ(shownAt(shown, {28, 28}), QColor(0, 192, 0)) << "picture outside the figure";
}

// With 128 of 255, blue picture over yellow fill: red is 255 x 127/255 = 127 and blue is 255 x
// 128/255 = 128; 2 allows for rounding.
TEST_F(PolygonPictureTest, OpacityBlendsThePictureOverTheFill) {
    withPicture("3,0,0,40,0,0,40", {{PublicationKey::Opacity, "128"}});
    const QColor blended = shownAt(render(), {14, 14});
    EXPECT_NEAR(blended.red(), 127, 2);
    EXPECT_NEAR(blended.blue(), 128, 2);
}

// PictureStyle 1 takes the figure from the picture's opaque pixels. The given points are dropped,
// and the geometry becomes the picture's 40 x 40. Page (40,40) is relative (20,20) on the blue
// square, and page (22,22) is relative (2,2) on the paper.
TEST_F(PolygonPictureTest, TheFigureCanComeFromThePicturesOpaqueArea) {
    TTomeletPolygon& made = withPicture("3,0,0,5,0,0,5", {{PublicationKey::PictureStyle, "1"}});
    pages_->show();
    EXPECT_TRUE(made.ImageRgnOK());
    EXPECT_TRUE(made.points().empty());
    EXPECT_EQ(made.geometry(), QRect(20, 20, 40, 40));
    EXPECT_EQ(page().childAt(40, 40), &made);
    EXPECT_EQ(page().childAt(22, 22), below_) << "the clear paper passes clicks through";
    const QImage shown = render();
    EXPECT_EQ(shownAt(shown, {2, 2}), QColor(0, 192, 0)) << "no fill behind the picture";
}

// When the picture cannot be loaded, the points decide the figure: 50 x 50.
TEST_F(PolygonPictureTest, AMissingPictureFallsBackToThePoints) {
    ObjectDefinition made = definition(ObjectType::Polygon, "Polygon", {20, 20, 10, 10});
    made.classKeys = {{PublicationKey::Points, "3,0,0,50,0,0,50"},
                      {PublicationKey::FileName, (folder_.path() / "none.png").string()},
                      {PublicationKey::PictureStyle, "1"}};
    TTomeletPolygon& polygon = create<TTomeletPolygon>(made);
    EXPECT_FALSE(polygon.ImageRgnOK());
    EXPECT_EQ(polygon.geometry(), QRect(20, 20, 50, 50));
}

// Opacity is held between 1 and 255. A bracketed name reads the variable's value as the file name.
// The test expects the upper-case name passed to ObjVarChanged to match the reference to [Shape]
// and reload the picture.
TEST_F(PolygonPictureTest, OpacityIsClampedAndTheNamesVariablesAreFollowed) {
    TTomeletPolygon& made = withPicture(nullptr, {{PublicationKey::Opacity, "0"}});
    EXPECT_EQ(made.Opacity(), 1);
    made.setOpacity(900);
    EXPECT_EQ(made.Opacity(), 255);
    environment_.variables().SetVariable("Shape", file_);
    made.setUseImageRgn(true);
    made.setImageFile("[Shape]");
    EXPECT_TRUE(made.ImageRgnOK());
    environment_.variables().SetVariable("Shape", "missing.png");
    made.ObjVarChanged("[SHAPE]", "missing.png");
    EXPECT_FALSE(made.ImageRgnOK());
}

// One reference look: the reference image name, points, and defaults of a 1-pixel solid line with
// solid fill.
struct PolygonLook {
    const char* reference;
    const char* points;
    int lineWidth = 1;
    int lineStyle = 0;
    int fillPattern = ObjectLook::SolidFill;
};

class PolygonReferenceTest : public PolygonTest,
                             public ::testing::WithParamInterface<PolygonLook> {};

// Anti-aliased edges may differ by a shade between Qt builds, within ReferenceChannelTolerance.
TEST_P(PolygonReferenceTest, LooksAsTheReference) {
    // The 80 x 70 crop covers the 60 x 50 object at 10,10 with a margin for the border.
    const PolygonLook& look = GetParam();
    ObjectDefinition made = definition(ObjectType::Polygon, "Polygon", {10, 10, 60, 50});
    made.fillColour = 0xFF8000;
    made.lineColour = 0x0000C0;
    made.lineWidth = look.lineWidth;
    made.lineStyle = look.lineStyle;
    made.fillPattern = look.fillPattern;
    made.classKeys.push_back({PublicationKey::Points, look.points});
    create(made);
    EXPECT_TRUE(
        matchesReference(render().copy(0, 0, 80, 70), "tests/objects/reference", look.reference));
}

// Fields are positional: after the points come line width, line style and fill pattern.
INSTANTIATE_TEST_SUITE_P(
    Polygons, PolygonReferenceTest,
    ::testing::Values(PolygonLook{"polygon-triangle-inner-border", "3,0,0,60,0,30,50", 4},
                      PolygonLook{"polygon-star-alternate-fill", "5,30,0,48,50,0,18,60,18,12,50",
                                  1},
                      PolygonLook{"polygon-hollow-dashed", "4,0,10,60,0,50,50,10,40", 2, 1,
                                  ObjectLook::HollowFill},
                      PolygonLook{"polygon-pattern", "3,0,50,30,0,60,50", 0, 0, 8}),
    [](const ::testing::TestParamInfo<PolygonLook>& info) {
        // Each case is named after its reference image.
        return caseName(info.param.reference);
    });

} // namespace
} // namespace tomelet::testing
