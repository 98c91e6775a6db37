#include "pages/GradientBands.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

int red(Colour colour) {
    return colour & 0xFF;
}
int green(Colour colour) {
    return (colour >> 8) & 0xFF;
}
int blue(Colour colour) {
    return (colour >> 16) & 0xFF;
}

TEST(GradientBandsTest, BlackToBlueOverAHundredBandsStepsTwoPointFiveFive) {
    const std::vector<Colour> bands = gradientBands(0, 0xFF0000, 100);
    ASSERT_EQ(bands.size(), 100u);
    EXPECT_EQ(bands.front(), 0);
    EXPECT_EQ(blue(bands[1]), 2);
    EXPECT_EQ(blue(bands[50]), 127);
    EXPECT_EQ(bands.back(), 252 << 16);
    for (const Colour band : bands) {
        EXPECT_EQ(red(band), 0);
        EXPECT_EQ(green(band), 0);
    }
}

TEST(GradientBandsTest, ChannelWithTheSmallerDifferenceArrivesEarlyAndSwingsWithinOneStep) {
    // Red moves 200 in 10 bands (step 20); green only 30, so it passes 30 in the second band
    // and then swings around it.
    const std::vector<Colour> bands = gradientBands(0, 200 | (30 << 8), 10);
    const int expectedGreen[] = {0, 20, 40, 20, 40, 20, 40, 20, 40, 20};
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(red(bands[std::size_t(band)]), band * 20) << band;
        EXPECT_EQ(green(bands[std::size_t(band)]), expectedGreen[band]) << band;
    }
}

TEST(GradientBandsTest, FallingChannelsAndEdgeCases) {
    struct Case {
        Colour from;
        Colour to;
        int bandCount;
        std::vector<Colour> expected;
    };
    const Case cases[] = {
        // White to black: every channel falls together.
        {0xFFFFFF, 0, 3, {0xFFFFFF, 0xAAAAAA, 0x555555}},
        // Equal colours: a plain fill; the unused top byte is dropped.
        {0x7F123456, 0x123456, 2, {0x123456, 0x123456}},
        // More steps than bands of one pixel: big steps, never past 255.
        {0, 0xFF, 1, {0}},
        {0, 0xFF, 0, {}},
        {0, 0xFF, -4, {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.bandCount);
        EXPECT_EQ(gradientBands(testCase.from, testCase.to, testCase.bandCount), testCase.expected);
    }
}

TEST(GradientBandsTest, ChannelsStayWithinTheByteRange) {
    // A constant 255 channel beside a falling one must not leave 0..255.
    for (const Colour band : gradientBands(0x00FFFF, 0x0000FF, 7)) {
        EXPECT_GE(green(band), 0);
        EXPECT_LE(green(band), 255);
        EXPECT_EQ(red(band), 255);
    }
}

} // namespace
} // namespace tomelet
