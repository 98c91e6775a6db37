#include "objects/core/RectangleFlash.h"

#include "tests/support/ManualObjectClock.h"
#include "tests/support/QtTestApplication.h"

#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

// A white object; each step tells how far its flashing got and whether the object shows
// inverted then.
class RectangleFlashTest : public ::testing::Test {
protected:
    RectangleFlashTest() {
        target_.resize(40, 20);
        target_.setAutoFillBackground(true);
        QPalette palette = target_.palette();
        palette.setColor(QPalette::Window, Qt::white);
        target_.setPalette(palette);
    }

    bool inverted() { return target_.grab().toImage().pixelColor(20, 10) == QColor(Qt::black); }

    QApplication& application_ = qtApplication();
    QWidget target_;
    ManualObjectClock clock_;
};

TEST_F(RectangleFlashTest, InvertsEightTimesFiftyMillisecondsApartAndEndsAsItWas) {
    RectangleFlash& flash = RectangleFlash::start(target_, clock_);
    EXPECT_EQ(flash.geometry(), target_.rect());
    EXPECT_EQ(flash.inversionsDone(), 1);
    EXPECT_TRUE(inverted());
    for (int inversion = 2; inversion <= RectangleFlash::Inversions; ++inversion) {
        clock_.advance(RectangleFlash::IntervalMs - 1);
        EXPECT_EQ(flash.inversionsDone(), inversion - 1);
        clock_.advance(1);
        EXPECT_EQ(flash.inversionsDone(), inversion);
        EXPECT_EQ(inverted(), inversion % 2 == 1) << inversion;
    }
    EXPECT_EQ(clock_.activeTimers(), 0);
    clock_.advance(1000);
    EXPECT_EQ(flash.inversionsDone(), RectangleFlash::Inversions);
    EXPECT_FALSE(inverted());
}

// A second flashing while one runs begins from the start on the same flash, so the two never
// cancel each other's inversions out.
TEST_F(RectangleFlashTest, FlashingAgainStartsOverOnTheSameFlash) {
    RectangleFlash& first = RectangleFlash::start(target_, clock_);
    clock_.advance(3 * RectangleFlash::IntervalMs);
    EXPECT_EQ(first.inversionsDone(), 4);
    EXPECT_FALSE(inverted());
    RectangleFlash& second = RectangleFlash::start(target_, clock_);
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.inversionsDone(), 1);
    EXPECT_TRUE(inverted());
    clock_.advance(1000);
    EXPECT_EQ(second.inversionsDone(), RectangleFlash::Inversions);
    EXPECT_FALSE(inverted());
}

// The flash belongs to its object: an object that goes while it flashes takes the flash
// and its timer along.
TEST_F(RectangleFlashTest, GoesWithItsObject) {
    auto* object = new QWidget(&target_);
    QPointer<RectangleFlash> flash = &RectangleFlash::start(*object, clock_);
    delete object;
    EXPECT_TRUE(flash.isNull());
    EXPECT_EQ(clock_.activeTimers(), 0);
    clock_.advance(1000);
}

} // namespace
} // namespace tomelet::testing
