/*
 * Tests TTomeletProgressBar: the position kept within min and max, ends that push the position or
 * each other, the filled rectangle, and the painted colours. At 102 x 12 the bar has a 1-pixel
 * frame and a 100 x 10 inside, so filled widths equal percentages. Fusion is set so the themed
 * chunk comes from one fixed style.
 */
#include "objects/TTomeletProgressBar.h"
#include "tests/support/QtTestApplication.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        bar.resize(102, 12);
    }

    // Grabs a fresh rendering on every call.
    QColor pixel(int x, int y) { return QColor(bar.grab().toImage().pixel(x, y)); }

    // Declared before bar, so the application exists before the widget is built.
    QApplication& application_ = qtApplication();
    TTomeletProgressBar bar;
};

TEST_F(ProgressBarTest, PositionStaysInTheRangeAndFillsItsShare) {
    struct Case {
        const char* name;
        int min, max, position;
        int expectedPosition;
        int filledWidth;
    };
    const Case cases[] = {
        {"half", 0, 100, 50, 50, 50},
        {"beyond the end shows full", 0, 100, 150, 100, 100},
        {"nothing done shows the frame only", 0, 100, 0, 0, 0},
        {"below the start", 0, 100, -20, 0, 0},
        {"a range below zero", -100, 0, -50, -50, 50},
        {"an empty range at its end", 5, 5, 5, 5, 100},
        {"an empty range at zero", 0, 0, 7, 0, 0},
        {"the whole integer range", INT_MIN, INT_MAX, INT_MAX, INT_MAX, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Lowering min first lets the new max be set even below the previous case's min, since the
        // end never falls below the start.
        bar.setMin(INT_MIN);
        bar.setMax(test.max);
        bar.setMin(test.min);
        bar.setPosition(test.position);
        EXPECT_EQ(bar.Position(), test.expectedPosition);
        // Nothing filled gives an empty QRect. Otherwise the fill starts inside the frame at (1,1)
        // and is 10 high.
        EXPECT_EQ(bar.filledRect(), test.filledWidth ? QRect(1, 1, test.filledWidth, 10) : QRect());
        // Paints each case, so drawing also runs with ranges such as INT_MIN..INT_MAX.
        bar.grab();
    }
}

// Max 60 pulls position 80 down to 60. Min 70 stops at the end, 60. Position 10 rises to min 30,
// and max 0 stops at min 30.
TEST_F(ProgressBarTest, NewEndsCarryThePositionAlong) {
    bar.setPosition(80);
    bar.setMax(60);
    EXPECT_EQ(bar.Position(), 60);
    bar.setMin(70);
    EXPECT_EQ(bar.Min(), 60) << "the start never passes the end";
    bar.setMin(30);
    bar.setPosition(10);
    EXPECT_EQ(bar.Position(), 30);
    bar.setMax(0);
    EXPECT_EQ(bar.Max(), 30) << "the end never falls below the start";
}

// At 50 the green fill covers x 1 to 50, so x 51 is white; both corners show the frame grey.
TEST_F(ProgressBarTest, DrawsAGreenGradientInAGreyFrameOnWhite) {
    bar.setPosition(50);
    const QImage shown = bar.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(160, 160, 164));
    EXPECT_EQ(QColor(shown.pixel(101, 11)), QColor(160, 160, 164));
    EXPECT_EQ(QColor(shown.pixel(10, 1)), QColor(0, 255, 0)) << "bright at the top";
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(0, 128, 0)) << "dark at the bottom";
    EXPECT_EQ(QColor(shown.pixel(50, 5)).red(), 0);
    EXPECT_EQ(QColor(shown.pixel(51, 5)), QColor(Qt::white)) << "beyond the position";

    bar.setPosition(0);
    EXPECT_EQ(pixel(10, 5), QColor(Qt::white));
}

// The frame stays grey while themed, and a full bar must differ from an empty one inside.
TEST_F(ProgressBarTest, ThemedItKeepsTheFrameAndShowsTheStylesChunk) {
    bar.setThemed(true);
    const QImage empty = bar.grab().toImage();
    bar.setPosition(100);
    const QImage full = bar.grab().toImage();
    EXPECT_EQ(QColor(full.pixel(0, 0)), QColor(160, 160, 164));
    EXPECT_NE(full.pixel(50, 6), empty.pixel(50, 6)) << "the chunk shows";
}

} // namespace
} // namespace tomelet::testing
