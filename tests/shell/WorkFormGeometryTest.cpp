/*
 * Tests how a TWorkForm built from key-per-line publication text sizes, places, frames, stacks and
 * shapes its window. Each test builds the keys with windowKeys, sometimes appending extra keys,
 * and creates the window through the fixture's createWindow. Some tests then call showAndStart
 * before reading the geometry, flags, grabbed pixels or mask. Expected values come from the
 * fixture's workArea() and screenArea(), so the checks hold for any display size.
 */
#include "tests/support/WorkFormFixture.h"

namespace tomelet {
namespace {

using testing::colourAt;

class WorkFormGeometryTest : public testing::WorkFormFixture {};

// Builds the smallest publication these tests need: a title, the page size, style, properties,
// position, a background colour of 255 and one page named "One". Every key ends in a newline, so
// callers can append more keys directly.
std::string windowKeys(int style, int properties, int position, int width, int height) {
    return "TITLE=Geometry\nSCREENWIDTH=" + std::to_string(width) +
           "\nSCREENHEIGHT=" + std::to_string(height) + "\nWINDOWSTYLE=" + std::to_string(style) +
           "\nWINDOWPROPS=" + std::to_string(properties) +
           "\nWINDOWPOS=" + std::to_string(position) + "\nBKNDCOLOR=255\nNEWPAGE=One\n";
}

TEST_F(WorkFormGeometryTest, NormalWindowHasTheAreaSizeAndItsPlace) {
    const QRect work = workArea();
    struct Case {
        int position;
        QPoint expected;
    };
    // Positions 0, 3 and 8 depend on the work area, and position 9 does not. For a 1000 x 700 work
    // area, position 0 expects (350, 250) and position 8 expects (699, 500). Position 9 expects
    // (-300, -199) on any display.
    const Case cases[] = {
        {0, {work.width() / 2 - 150, work.height() / 2 - 100}},
        {3, {0, 0}},
        {8, {work.width() - 301, work.height() - 200}},
        {9, {1 - 301, 1 - 200}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.position);
        // Properties 31 are used throughout as the ordinary frame. The page area and the page list
        // both match the 301 x 200 page size given in the keys.
        TWorkForm& window = createWindow(windowKeys(0, 31, testCase.position, 301, 200));
        EXPECT_EQ(window.size(), QSize(301, 200));
        EXPECT_EQ(window.pos(), testCase.expected);
        EXPECT_EQ(window.pageArea(), QRect(0, 0, 301, 200));
        EXPECT_EQ(window.pageList().size(), QSize(301, 200));
    }
}

TEST_F(WorkFormGeometryTest, NormalWindowIsNoLargerThanTheWorkArea) {
    const QRect work = workArea();
    // The width asked for is 500 more than the work area and is clamped to it. The height of 50
    // fits, so it is kept.
    TWorkForm& window = createWindow(windowKeys(0, 31, 3, work.width() + 500, 50));
    EXPECT_EQ(window.size(), QSize(work.width(), 50));
    // The pages keep their size; the window scrolls.
    EXPECT_EQ(window.pageList().size(), QSize(work.width() + 500, 50));
}

TEST_F(WorkFormGeometryTest, FrameFlagsFollowTheProperties) {
    struct Case {
        int properties;
        Qt::WindowFlags present;
        Qt::WindowFlags absent;
        bool fixedSize;
    };
    // Each case lists the flags its properties value must set and the flags it must clear.
    // fixedSize says whether the minimum and maximum size are equal.
    const Case cases[] = {
        {13, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, true},
        {63,
         Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint,
         {},
         false},
        {136, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint | Qt::WindowTitleHint, true},
        {4, {}, Qt::WindowTitleHint | Qt::WindowSystemMenuHint, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.properties);
        TWorkForm& window = createWindow(windowKeys(0, testCase.properties, 0, 200, 100));
        const Qt::WindowFlags flags = window.windowFlags();
        // Masking with present and getting present back means every one of those flags is set, not
        // just some of them.
        EXPECT_EQ(flags & testCase.present, testCase.present);
        EXPECT_EQ(flags & testCase.absent, Qt::WindowFlags());
        EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
        // A fixed-size window is detected as one whose minimum size equals its maximum size.
        EXPECT_EQ(window.minimumSize() == window.maximumSize(), testCase.fixedSize);
    }
}

// WINDOWORDER 1 keeps the window on top and 2 keeps it at the bottom. The bottom window must not
// also carry the on-top hint.
TEST_F(WorkFormGeometryTest, OrderOnTopOrAtTheBottom) {
    TWorkForm& top = createWindow("WINDOWORDER=1\nNEWPAGE=One\n");
    EXPECT_TRUE(top.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    TWorkForm& bottom = createWindow("WINDOWORDER=2\nNEWPAGE=One\n");
    EXPECT_TRUE(bottom.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_FALSE(bottom.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Style 1 is frameless and fills the screen. The 100 x 80 page, painted 65280, sits centred on the
// 255 background.
TEST_F(WorkFormGeometryTest, FullScreenCentresThePagesOnTheBackgroundColour) {
    TWorkForm& window = createWindow(windowKeys(1, 31, 0, 100, 80) + "PAGECOLOR=65280\n");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    showAndStart();
    EXPECT_EQ(window.geometry(), screenArea());
    const QImage image = window.grab().toImage();
    ASSERT_EQ(image.size(), screenArea().size());
    EXPECT_EQ(colourAt(image, 0, 0), 255);
    const QPoint centre = screenArea().center();
    EXPECT_EQ(colourAt(image, centre.x(), centre.y()), 65280);
    // For a 1920-wide screen, left is (1920 - 100) / 2 = 910. Column 909 must show the background
    // and column 910 the page.
    const int left = (screenArea().width() - 100) / 2;
    EXPECT_EQ(colourAt(image, left - 1, centre.y()), 255);
    EXPECT_EQ(colourAt(image, left, centre.y()), 65280);
}

// Style 3 takes exactly the work area rather than the whole screen, and it is frameless too.
TEST_F(WorkFormGeometryTest, WorkAreaStyleCoversTheWorkArea) {
    TWorkForm& window = createWindow(windowKeys(3, 31, 0, 100, 80));
    EXPECT_EQ(window.geometry(), workArea());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// With SCREENAUTOSIZE the page area follows the client area rather than the page size in the keys.
// In full screen it equals the screen size. In a normal window it starts at 200 x 100 and follows
// a resize to 260 x 140 in both the form and its page list.
TEST_F(WorkFormGeometryTest, AutoSizedPagesFollowTheClientArea) {
    TWorkForm& window = createWindow(windowKeys(1, 31, 0, 100, 80) + "SCREENAUTOSIZE=Yes\n");
    EXPECT_EQ(window.pageArea(), QRect(QPoint(0, 0), screenArea().size()));

    TWorkForm& normal = createWindow(windowKeys(0, 31, 0, 200, 100) + "SCREENAUTOSIZE=Yes\n");
    showAndStart();
    EXPECT_EQ(normal.pageArea(), QRect(0, 0, 200, 100));
    normal.resize(260, 140);
    EXPECT_EQ(normal.pageArea(), QRect(0, 0, 260, 140));
    EXPECT_EQ(normal.pageList().pageArea(), QRect(0, 0, 260, 140));
}

TEST_F(WorkFormGeometryTest, ShapedWindowTakesTheShapePicturesOpaquePixels) {
    // A 40 x 20 picture: the left half red, the right half white (its own transparent colour
    // is its bottom-left pixel, so the shape colour is given as white).
    QImage shape(40, 20, QImage::Format_RGB32);
    // Columns 0 to 19 are red and columns 20 to 39 stay white.
    shape.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            shape.setPixel(x, y, qRgb(255, 0, 0));
    const std::string file = writePicture("shape.bmp", shape);
    // Style 2 is the shaped window. It takes the picture's 40 x 20 size instead of the 300 x 200
    // given in the keys, and 16777215 names the white pixels as the ones left out of the mask.
    TWorkForm& window = createWindow(windowKeys(2, 31, 0, 300, 200) + "SHAPEFILE=" + file +
                                     "\nSHAPETRANSCOLOR=16777215\n");
    showAndStart();
    // The mask holds the red corners (0,0) and (19,19) and leaves out the white corners (20,0) and
    // (39,19).
    EXPECT_EQ(window.size(), QSize(40, 20));
    const QRegion mask = window.mask();
    EXPECT_TRUE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(19, 19)));
    EXPECT_FALSE(mask.contains(QPoint(20, 0)));
    EXPECT_FALSE(mask.contains(QPoint(39, 19)));
}

TEST_F(WorkFormGeometryTest, ShapeFileThatCannotBeLoadedKeepsTheWindowRectangular) {
    // When the shape picture cannot be loaded, the window keeps the 120 x 90 size from the keys
    // and gets no mask.
    TWorkForm& window = createWindow(windowKeys(2, 31, 0, 120, 90) +
                                     "SHAPEFILE=" + (folder_ / "missing.bmp").string() + "\n");
    showAndStart();
    EXPECT_EQ(window.size(), QSize(120, 90));
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(WorkFormGeometryTest, ShapeTooIntricateForTheWindowKeepsItRectangular) {
    // A single-pixel checkerboard: over a million rectangles, more than painting under the
    // window's mask survives, as a colour-keyed picture and as one with alpha.
    constexpr int Side = 1500;
    // The RGB32 case is written as a BMP and matched by colour key. The ARGB32 case is written as
    // a PNG, which keeps the alpha channel.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage shape(Side, Side, format);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                shape.setPixel(x, y, (x + y) % 2 ? qRgba(255, 255, 255, 0) : qRgb(255, 0, 0));
        const std::string file = writePicture(
            format == QImage::Format_RGB32 ? "checkerboard.bmp" : "checkerboard.png", shape);
        TWorkForm& window = createWindow(windowKeys(2, 31, 0, Side, Side) + "SHAPEFILE=" + file +
                                         "\nSHAPETRANSCOLOR=16777215\n");
        showAndStart();
        // A repaint forces painting under whatever mask was set, so the check sees the state after
        // painting.
        window.repaint();
        EXPECT_TRUE(window.mask().isEmpty());
    }
}

// MINPUBWIDTH and MINPUBHEIGHT give the window's minimum size, independent of the 300 x 200 page.
TEST_F(WorkFormGeometryTest, MinimumSizeComesFromTheMinimumPublicationSize) {
    TWorkForm& window =
        createWindow(windowKeys(0, 31, 0, 300, 200) + "MINPUBWIDTH=150\nMINPUBHEIGHT=120\n");
    EXPECT_EQ(window.minimumSize(), QSize(150, 120));
}

} // namespace
} // namespace tomelet
