/*
 * Tests paintObjectFrame and its helpers by painting one object's frame over an entire RGB32 image
 * pre-filled with Under, then checking pixels. Cases cover where the border lies, suppressed and
 * clear borders, hollow fill, pattern tiling relative to the brush origin, the isTransparent rule,
 * the opening dashes of each pen style and the blended corners of bevels. Fill patterns are
 * checked against their own row bytes, so a tile test depends on fillPatternRows being correct.
 */
#include "objects/painting/ObjectFramePainter.h"

#include "objects/painting/ColourMixing.h"
#include "objects/painting/FillPatterns.h"
#include "tests/support/QtTestApplication.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::colourAt;

// The paper colour of opaque patterns and the light side of bevels.
constexpr Colour White = 0xFFFFFF;
constexpr Colour Under = 0x00FF00; // what lies behind the object
constexpr Colour Fill = 0x336699;
constexpr Colour Line = 0x0000C0;

QImage paintedFrame(QSize size, const ObjectLook& look, QPoint brushOrigin = {},
                    bool suppressBorder = false) {
    QImage image(size, QImage::Format_RGB32);
    // This green is Under, so any pixel still Under was left unpainted.
    image.fill(QColor(0, 255, 0));
    QPainter painter(&image);
    paintObjectFrame(painter, QRect(QPoint(), size), look, brushOrigin, suppressBorder);
    return image;
}

ObjectLook look(int fillPattern, int lineWidth,
                TTomeletPenStyle style = TTomeletPenStyle::tlpsSolid) {
    ObjectLook objectLook;
    objectLook.fillColour = Fill;
    objectLook.fillPattern = fillPattern;
    objectLook.lineWidth = lineWidth;
    objectLook.lineColour = Line;
    objectLook.lineStyle = style;
    return objectLook;
}

// Distance of a pixel from the nearest edge of the image.
int edgeDistance(const QImage& image, int x, int y) {
    // Outer-ring pixels have distance 0; in a 12 x 10 image, 3,5 gives min(3, 5, 8, 4) = 3.
    return std::min({x, y, image.width() - 1 - x, image.height() - 1 - y});
}

class BorderWidthTest : public ::testing::TestWithParam<int> {};

TEST_P(BorderWidthTest, SolidBorderLiesInsideTheClientArea) {
    const int width = GetParam();
    // A border of width w covers pixels whose edge distance is below w: with width 2, pixel 1,4 is
    // Line and 2,4 is Fill; width 0 leaves everything Fill.
    const QImage image = paintedFrame({12, 10}, look(0, width));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(colourAt(image, x, y), edgeDistance(image, x, y) < width ? Line : Fill)
                << "width " << width << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Widths, BorderWidthTest, ::testing::Values(0, 1, 2, 3));

TEST(ObjectFrameTest, ABorderWiderThanTheObjectStaysInsideIt) {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    {
        QPainter painter(&image);
        // A width of 9 turns the whole 4 x 3 rect into Line, yet pixels just outside it stay
        // Under, so the border is clipped to the rect.
        paintObjectFrame(painter, QRect(4, 4, 4, 3), look(0, 9), {}, false);
    }
    EXPECT_EQ(colourAt(image, 4, 4), Line);
    EXPECT_EQ(colourAt(image, 7, 6), Line);
    for (const QPoint outside :
         {QPoint(3, 4), QPoint(8, 6), QPoint(5, 3), QPoint(5, 7), QPoint(0, 0)})
        EXPECT_EQ(colourAt(image, outside.x(), outside.y()), Under)
            << outside.x() << "," << outside.y();
}

TEST(ObjectFrameTest, SuppressedOrClearBorderLeavesOnlyTheFill) {
    // Both a suppressed border and the clear style leave even edge pixels filled.
    for (const QImage& image : {paintedFrame({6, 6}, look(0, 2), {}, true),
                                paintedFrame({6, 6}, look(0, 2, TTomeletPenStyle::tlpsClear))})
        for (const QPoint point : {QPoint(0, 0), QPoint(5, 5), QPoint(3, 0)})
            EXPECT_EQ(colourAt(image, point.x(), point.y()), Fill);
}

TEST(ObjectFrameTest, HollowFillLeavesWhatLiesBehind) {
    // A 1-pixel line is drawn while the inside keeps what lay behind.
    const QImage image = paintedFrame({8, 8}, look(ObjectLook::HollowFill, 1));
    EXPECT_EQ(colourAt(image, 0, 0), Line);
    EXPECT_EQ(colourAt(image, 7, 4), Line);
    for (const QPoint inside : {QPoint(1, 1), QPoint(4, 4), QPoint(6, 6)})
        EXPECT_EQ(colourAt(image, inside.x(), inside.y()), Under);
}

struct PatternCase {
    int pattern;
    bool transparent;
    QPoint brushOrigin;
};

class FillPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FillPatternTest, TilesFromTheWindowOriginWithInkAndWhite) {
    const PatternCase& pattern = GetParam();
    ObjectLook objectLook = look(pattern.pattern, 0);
    objectLook.transparent = pattern.transparent;
    const QImage image = paintedFrame({19, 13}, objectLook, pattern.brushOrigin);
    const auto rows = fillPatternRows(pattern.pattern);
    const Colour white = pattern.transparent ? Under : White;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The double modulo keeps row and column in 0..7 when the difference is negative:
            // origin 2,1 at x 0 gives (-2 % 8 + 8) % 8 = 6.
            const int row = ((y - pattern.brushOrigin.y()) % 8 + 8) % 8;
            const int column = ((x - pattern.brushOrigin.x()) % 8 + 8) % 8;
            // Bits are read from the top bit leftward; a clear bit is ink, while a set bit shows
            // White, or Under when transparent.
            const bool ink = !(rows[std::size_t(row)] & (0x80 >> column));
            ASSERT_EQ(colourAt(image, x, y), ink ? Fill : white) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Patterns, FillPatternTest,
                         ::testing::Values(PatternCase{5, false, {0, 0}},
                                           PatternCase{18, false, {-3, -5}},
                                           PatternCase{18, true, {-3, -5}},
                                           PatternCase{48, true, {2, 1}}));

TEST(FillPatternTest, PatternsAreTheBuiltInTiles) {
    // fillPatternRows gives each pattern as eight row bytes, compared here with fixed tables.
    EXPECT_EQ(fillPatternRows(2),
              (std::array<std::uint8_t, 8>{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}));
    EXPECT_EQ(fillPatternRows(31),
              (std::array<std::uint8_t, 8>{0x00, 0xC3, 0xE7, 0x66, 0x66, 0xE7, 0xC3, 0x00}));
    EXPECT_EQ(fillPatternRows(48),
              (std::array<std::uint8_t, 8>{0x03, 0x79, 0x79, 0x79, 0x79, 0x01, 0x81, 0xFF}));
}

TEST(ObjectLookTest, TransparentWhenHollowOrWhenAPatternShowsThrough) {
    struct Case {
        int pattern;
        bool transparent;
        bool expected;
    };
    // Pattern 0 is never transparent; pattern 1 is transparent even with the flag off; patterns 2
    // and 48 are transparent only with the flag; 49 is not, even with it.
    for (const Case c :
         {Case{0, false, false}, Case{0, true, false}, Case{1, false, true}, Case{2, false, false},
          Case{2, true, true}, Case{48, true, true}, Case{49, true, false}}) {
        ObjectLook objectLook;
        objectLook.fillPattern = c.pattern;
        objectLook.transparent = c.transparent;
        EXPECT_EQ(objectLook.isTransparent(), c.expected) << c.pattern << " " << c.transparent;
    }
}

struct DashCase {
    TTomeletPenStyle style;
    const char* topRow; // the first pixels of the top edge: L line, . fill
};

class DashStyleTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashStyleTest, TopEdgeStartsWithTheStylesDashes) {
    const QImage image = paintedFrame({40, 20}, look(0, 1, GetParam().style));
    const std::string expected = GetParam().topRow;
    std::string row;
    // Builds the first pixels of the top row as L and . for comparison with the expected text.
    for (int x = 0; x < int(expected.size()); ++x)
        row += colourAt(image, x, 0) == Line ? 'L' : '.';
    EXPECT_EQ(row, expected);
    EXPECT_EQ(colourAt(image, 20, 10), Fill);
}

INSTANTIATE_TEST_SUITE_P(Styles, DashStyleTest,
                         ::testing::Values(DashCase{TTomeletPenStyle::tlpsDash, "LLL.LLL.LLL."},
                                           DashCase{TTomeletPenStyle::tlpsDot, "L.L.L.L.L.L."},
                                           DashCase{TTomeletPenStyle::tlpsDashDot, "LLL.L.LLL.L."},
                                           DashCase{TTomeletPenStyle::tlpsDashDotDot,
                                                    "LLL.L.L.LLL."}));

TEST(BevelTest, RaisedIsLightAtTopLeftWithBlendedMeetingCorners) {
    const QImage image = paintedFrame({6, 5}, look(0, 1, TTomeletPenStyle::tlpsRaised));
    // Where a light edge meets a dark one, the corner pixel is a half-and-half blend.
    const Colour meeting = blendColours(White, Line, 50);
    EXPECT_EQ(colourAt(image, 0, 0), White);
    EXPECT_EQ(colourAt(image, 4, 0), White);
    EXPECT_EQ(colourAt(image, 0, 3), White);
    // Top-right and bottom-left are the corners where the light and dark edges meet.
    EXPECT_EQ(colourAt(image, 5, 0), meeting);
    EXPECT_EQ(colourAt(image, 0, 4), meeting);
    EXPECT_EQ(colourAt(image, 5, 2), Line);
    EXPECT_EQ(colourAt(image, 5, 4), Line);
    EXPECT_EQ(colourAt(image, 2, 4), Line);
    EXPECT_EQ(colourAt(image, 2, 2), Fill);
}

TEST(BevelTest, WideSunkenBevelHasADiagonalOfBlendAcrossEachMeetingCorner) {
    const QImage image = paintedFrame({10, 10}, look(0, 3, TTomeletPenStyle::tlpsSunken));
    const Colour meeting = blendColours(White, Line, 50);
    // Sunken reverses raised: top-left is Line and bottom-right White, and each of the 3 rings has
    // a blended pixel on both meeting corners' diagonals.
    for (int ring = 0; ring < 3; ++ring) {
        EXPECT_EQ(colourAt(image, 9 - ring, ring), meeting) << ring;
        EXPECT_EQ(colourAt(image, ring, 9 - ring), meeting) << ring;
        EXPECT_EQ(colourAt(image, ring, ring), Line) << ring;
        EXPECT_EQ(colourAt(image, 9 - ring, 9 - ring), White) << ring;
    }
    // Beside the corner, the top edge is dark and the right edge is light.
    EXPECT_EQ(colourAt(image, 8, 0), Line);  // top edge beside the corner
    EXPECT_EQ(colourAt(image, 9, 1), White); // right edge beside the corner
    EXPECT_EQ(colourAt(image, 3, 3), Fill);
}

} // namespace
} // namespace tomelet
