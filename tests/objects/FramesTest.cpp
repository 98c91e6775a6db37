/*
 * Draws the painting helpers onto small in-memory images and checks single pixels: blended pixels,
 * gradient fills, three-dimensional and rounded frames, and boxes that combine them. canvas()
 * makes a filled RGB32 image. drawn() runs one drawing step on that image and ends the painter
 * before returning it, so each pixel read sees finished drawing. Expected colours come from
 * blendPixel and blendColours, so these tests check which pixel gets which blend, not the blending
 * arithmetic itself.
 */
#include "objects/painting/Frames.h"

#include "objects/painting/BlendedPixel.h"
#include "objects/painting/ColourMixing.h"
#include "objects/painting/GradientFill.h"
#include "tests/support/QtTestApplication.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::colourAt;

// A Colour keeps red in its low byte and blue in its high byte, as canvas() unpacks it, so
// 0x0000FF is red and 0xFF0000 is blue.
constexpr Colour White = 0xFFFFFF;
constexpr Colour Red = 0x0000FF;
constexpr Colour Blue = 0xFF0000;

QImage canvas(int width, int height, Colour colour = White) {
    QImage image(width, height, QImage::Format_RGB32);
    // Unpacks the colour one byte at a time. For example, 0x204060 gives red 0x60, green 0x40 and
    // blue 0x20.
    image.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return image;
}

template <typename Draw> QImage drawn(QImage image, Draw draw) {
    QPainter painter(&image);
    draw(painter);
    // The painter is ended before the image is returned, because it is still painting on this
    // local copy.
    painter.end();
    return image;
}

TEST(BlendedPixelTest, OnAnImageReadsTheOldPixelExactly) {
    const QImage image = drawn(canvas(4, 4, 0x204060), [](QPainter& painter) {
        painter.translate(1, 1); // the pixel lands at (3, 2) of the image
        drawBlendedPixel(painter, {2, 1}, 100, Red);
        drawBlendedPixel(painter, {0, 0}, 0, Red);
    });
    // The image can be read back, so alpha 100 must give exactly blendPixel of the old pixel. The
    // call with alpha 0 at translated (0, 0) must leave image pixel (1, 1) unchanged.
    EXPECT_EQ(colourAt(image, 3, 2), blendPixel(0x204060, Red, 100));
    EXPECT_EQ(colourAt(image, 1, 1), 0x204060);
}

TEST(BlendedPixelTest, OnASurfaceThatCannotBeReadComposesWithinRounding) {
    // A QPixmap needs a running Qt application before it can be made.
    testing::qtApplication();
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        drawBlendedPixel(painter, {1, 1}, 80, 0);
    }
    const QImage image = pixmap.toImage();
    const int expected = blendPixel(White, 0, 80) & 0xFF;
    // Only the red channel is compared, within one step. Composing onto a pixmap may round
    // differently from blendPixel.
    EXPECT_NEAR(colourAt(image, 1, 1) & 0xFF, expected, 1);
    EXPECT_EQ(colourAt(image, 0, 0), White);
}

TEST(GradientFillTest, VerticalRunsFromTheSecondColourAtTheTopToTheFirstAtTheBottom) {
    const QImage image = drawn(canvas(3, 6), [](QPainter& painter) {
        fillGradient(painter, QRect(1, 1, 1, 4), 0x000000, GradientDirection::Vertical, 0x0000FF);
    });
    // Four rows run from the second colour, red 255, to the first colour, 0, in steps of 255 / 3:
    // 255, 170, 85, 0. Because red is the low byte, the whole colour equals that red value.
    const int expectedRed[] = {255, 170, 85, 0};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(colourAt(image, 1, 1 + row), expectedRed[row]) << row;
    // The pixels beside and below the rectangle stay white, so the fill keeps inside it.
    EXPECT_EQ(colourAt(image, 0, 1), White);
    EXPECT_EQ(colourAt(image, 1, 5), White);
}

TEST(GradientFillTest, HorizontalRunsFromTheLeftEdgeAndAnEmptyRectangleDrawsNothing) {
    const QImage image = drawn(canvas(3, 2), [](QPainter& painter) {
        fillGradient(painter, QRect(0, 0, 3, 1), Blue, GradientDirection::Horizontal, Red);
        fillGradient(painter, QRect(0, 1, 0, 1), 0, GradientDirection::Horizontal, 0);
    });
    EXPECT_EQ(colourAt(image, 0, 0), Red);
    // The middle of three columns is half way between the two colours, 0x80007F: blue gets 0x80
    // and red 0x7F.
    EXPECT_EQ(colourAt(image, 1, 0), 0x80007F);
    EXPECT_EQ(colourAt(image, 2, 0), Blue);
    // The rectangle of zero width leaves its row white.
    EXPECT_EQ(colourAt(image, 0, 1), White);
}

TEST(ThreeDFrameTest, SidesInTheirColoursAndBlendedMeetingCorners) {
    const QImage image = drawn(canvas(6, 5, 0x00FF00), [](QPainter& painter) {
        draw3DFrame(painter, QRect(0, 0, 5, 4), White, 0);
    });
    // Where a side in the first colour meets a side in the second, the corner pixel is an even mix
    // of the two.
    const Colour meeting = blendColours(White, 0, 50);
    // The top and left sides take the first colour and the right and bottom sides take the second.
    // The pixels at (4, 0) and (0, 3) are where the two meet.
    EXPECT_EQ(colourAt(image, 0, 0), White);
    EXPECT_EQ(colourAt(image, 0, 2), White);
    EXPECT_EQ(colourAt(image, 3, 0), White);
    EXPECT_EQ(colourAt(image, 4, 0), meeting);
    EXPECT_EQ(colourAt(image, 0, 3), meeting);
    EXPECT_EQ(colourAt(image, 4, 2), 0);
    EXPECT_EQ(colourAt(image, 2, 3), 0);
    EXPECT_EQ(colourAt(image, 4, 3), 0);
    EXPECT_EQ(colourAt(image, 2, 2), 0x00FF00); // inside untouched
    EXPECT_EQ(colourAt(image, 5, 0), 0x00FF00); // outside untouched
}

struct Corner {
    const char* name;
    QPoint origin; // top-left of the 3 x 3 block in a 10 x 8 frame at (0, 0)
    // The alpha of the frame colour over the canvas for each row and column of the block. The four
    // corners are mirror images of one another.
    std::array<std::array<int, 3>, 3> alphas;
};

TEST(RoundedFrameTest, CornersAreBlendedBlocksAndSidesStopShortOfThem) {
    const QImage image = drawn(
        canvas(10, 8), [](QPainter& painter) { drawRoundedFrame(painter, QRect(0, 0, 10, 8), 0); });
    const Corner corners[] = {
        {"top-left", {0, 0}, {{{30, 80, 200}, {80, 200, 60}, {200, 60, 0}}}},
        {"top-right", {7, 0}, {{{200, 80, 30}, {60, 200, 80}, {0, 60, 200}}}},
        {"bottom-left", {0, 5}, {{{200, 60, 0}, {80, 200, 60}, {30, 80, 200}}}},
        {"bottom-right", {7, 5}, {{{0, 60, 200}, {60, 200, 80}, {200, 80, 30}}}},
    };
    // Each corner pixel must be exactly the frame colour blended over white with the alpha from
    // its table.
    for (const Corner& corner : corners)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(colourAt(image, corner.origin.x() + column, corner.origin.y() + row),
                          blendPixel(White, 0, corner.alphas[row][column]))
                    << corner.name << " row " << row << " column " << column;
    // Between the corner blocks the sides are drawn solid in the frame colour.
    for (const QPoint side :
         {QPoint(3, 0), QPoint(6, 0), QPoint(3, 7), QPoint(0, 3), QPoint(0, 4), QPoint(9, 4)})
        EXPECT_EQ(colourAt(image, side.x(), side.y()), 0) << side.x() << "," << side.y();
    // The inside of the frame stays white.
    EXPECT_EQ(colourAt(image, 4, 4), White);
}

TEST(BoxTest, SquareBoxHasBorderThreeDEdgeAndFill) {
    const Colour fill = 0x80C0FF;
    const QImage image = drawn(canvas(10, 8), [&](QPainter& painter) {
        drawBox(painter, QRect(0, 0, 10, 8), Blue, false, fill);
    });
    // The border runs round the four edges in the border colour.
    for (const QPoint edge : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 7), QPoint(9, 7), QPoint(5, 0)})
        EXPECT_EQ(colourAt(image, edge.x(), edge.y()), Blue) << edge.x() << "," << edge.y();
    // The inner three-dimensional edge has a light side, white mixed with the fill, and a dark
    // side, the border colour mixed with the fill. The two meet at (8, 1) as an even mix.
    const Colour light = blendColours(White, fill, 75);
    const Colour dark = blendColours(Blue, fill, 50);
    EXPECT_EQ(colourAt(image, 1, 1), light);
    EXPECT_EQ(colourAt(image, 4, 1), light);
    EXPECT_EQ(colourAt(image, 4, 6), dark);
    EXPECT_EQ(colourAt(image, 8, 3), dark);
    EXPECT_EQ(colourAt(image, 8, 1), blendColours(light, dark, 50));
    // Inside the three-dimensional edge the box shows the plain fill.
    EXPECT_EQ(colourAt(image, 2, 2), fill);
    EXPECT_EQ(colourAt(image, 7, 5), fill);
}

TEST(BoxTest, RoundedBoxSoftensTheInnerCornersAndRoundsTheBorder) {
    const Colour fill = 0x80C0FF;
    const QImage image = drawn(canvas(10, 8), [&](QPainter& painter) {
        drawBox(painter, QRect(0, 0, 10, 8), Blue, true, fill);
    });
    // In the rounded box, three inner corners are softened with a blend at 20 of the colour of
    // their edge with the fill. The bottom-right inner corner at (7, 5) stays plain fill.
    EXPECT_EQ(colourAt(image, 2, 2), blendColours(White, fill, 20));
    EXPECT_EQ(colourAt(image, 7, 2), blendColours(Blue, fill, 20));
    EXPECT_EQ(colourAt(image, 2, 5), blendColours(Blue, fill, 20));
    EXPECT_EQ(colourAt(image, 7, 5), fill);
    EXPECT_EQ(colourAt(image, 4, 0), Blue);
    // The rounded frame's corner pixel, alpha 30, lies over the white canvas.
    EXPECT_EQ(colourAt(image, 0, 0), blendPixel(White, Blue, 30));
    // Inside the rounded corner the three-dimensional frame shows through the blend.
    EXPECT_EQ(colourAt(image, 1, 1), blendPixel(blendColours(White, fill, 75), Blue, 200));
}

} // namespace
} // namespace tomelet
