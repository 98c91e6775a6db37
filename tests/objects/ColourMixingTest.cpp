/*
 * Tests the painting colour arithmetic and the charset-to-code-page mapping through GoogleTest
 * parameterised suites. Each suite pairs its inputs with an expected packed colour built by rgb,
 * and a single test body compares the function's result with that colour. The system-colour test
 * first makes a Qt application so that the desktop palette can be read. The cases pin down the
 * rounding, the clamping and the switch of the blend share from percent to per mille.
 */
#include "objects/painting/ColourMixing.h"

#include "objects/painting/GradientFill.h"
#include "pages/ColourNames.h"
#include "platform/CharsetCodePage.h"
#include "tests/support/QtTestApplication.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Packs red into the low byte, green into the next and blue into the third, so rgb(255, 0, 0) is
// 0xFF and rgb(0, 0, 255) is 0xFF0000; channels are expected to lie in 0..255.
Colour rgb(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}

struct BlendCase {
    Colour first;
    Colour second;
    // The weight of first against second, read as a percentage below 100 and per mille from 100
    // on.
    int share;
    Colour expected;
};

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, MixesEachChannelRoundedToNearest) {
    const BlendCase& blend = GetParam();
    EXPECT_EQ(blendColours(blend.first, blend.second, blend.share), blend.expected);
}

// Traced for the second case: red is (255 * 20 + 0 * 80 + 50) div 100 = 51 and blue is (100 * 20 +
// 200 * 80 + 50) div 100 = 180. A share of 99 gives red (10 * 99 + 110 * 1 + 50) div 100 = 11. A
// share of 500 per mille gives 128, the same as 50 percent.
INSTANTIATE_TEST_SUITE_P(
    Shares, BlendTest,
    ::testing::Values(
        // (255 * 50 + 0 * 50 + 50) div 100 = 128: the half blend rounds up.
        BlendCase{rgb(255, 255, 255), rgb(0, 0, 0), 50, rgb(128, 128, 128)},
        BlendCase{rgb(255, 0, 100), rgb(0, 255, 200), 20, rgb(51, 204, 180)},
        BlendCase{rgb(10, 20, 30), rgb(110, 120, 130), 0, rgb(110, 120, 130)},
        BlendCase{rgb(10, 20, 30), rgb(110, 120, 130), 99, rgb(11, 21, 31)},
        // From 100 on the share counts per mille: 100 is a tenth, not all.
        BlendCase{rgb(200, 0, 0), rgb(0, 0, 0), 100, rgb(20, 0, 0)},
        BlendCase{rgb(255, 255, 255), rgb(0, 0, 0), 500, rgb(128, 128, 128)},
        BlendCase{rgb(10, 20, 30), rgb(110, 120, 130), 1000, rgb(10, 20, 30)},
        // Shares outside 0..1000 are held there rather than overflowing the channels.
        BlendCase{rgb(10, 20, 30), rgb(110, 120, 130), 5000, rgb(10, 20, 30)},
        BlendCase{rgb(10, 20, 30), rgb(110, 120, 130), -7, rgb(110, 120, 130)},
        // Bits above the three bytes do not leak into the result.
        BlendCase{0x12000000 | rgb(255, 255, 255), rgb(0, 0, 0), 50, rgb(128, 128, 128)}));

// The expected face colour is read from the same palette entry, the active button colour, so the
// test holds on any desktop. A share of 0 gives all of the second colour (0), and 1000 gives all
// of the resolved first colour.
TEST(BlendSystemColourTest, ResolvesSystemColoursToTheDesktopPalette) {
    testing::qtApplication();
    const QColor face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    const Colour faceRgb = rgb(face.red(), face.green(), face.blue());
    EXPECT_EQ(rgbColour(ButtonFaceColour), faceRgb);
    EXPECT_EQ(blendColours(ButtonFaceColour, 0, 0), 0);
    EXPECT_EQ(blendColours(ButtonFaceColour, 0, 1000), faceRgb);
    EXPECT_EQ(lightenColour(ButtonFaceColour, 0), faceRgb);
}

struct LightenCase {
    Colour colour;
    int amount;
    Colour expected;
};

class LightenTest : public ::testing::TestWithParam<LightenCase> {};

// Adds amount to each channel and holds the result in 0..255: 250 + 20 stays at 255, 10 - 20 stays
// at 0, and 300 added to black gives white.
TEST_P(LightenTest, AddsToEveryChannelWithinRange) {
    EXPECT_EQ(lightenColour(GetParam().colour, GetParam().amount), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, LightenTest,
                         ::testing::Values(LightenCase{rgb(10, 100, 250), 20, rgb(30, 120, 255)},
                                           LightenCase{rgb(10, 100, 250), -20, rgb(0, 80, 230)},
                                           LightenCase{rgb(10, 100, 250), 0, rgb(10, 100, 250)},
                                           LightenCase{rgb(0, 0, 0), 300, rgb(255, 255, 255)}));

// alpha runs 0..255 and weights paint against under.
struct PixelCase {
    Colour under;
    Colour paint;
    int alpha;
    Colour expected;
};

class BlendPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(BlendPixelTest, LaysThePaintOverTheOldPixel) {
    const PixelCase& pixel = GetParam();
    EXPECT_EQ(blendPixel(pixel.under, pixel.paint, pixel.alpha), pixel.expected);
}

// Traced for the last case: alpha 200 counts as 201 against 55 for the old pixel. Red is (100 * 55
// + 127) div 256 = 21 and green is (200 * 201 + 127) div 256 = 157. Alpha 255 counts as 256, so
// the paint replaces the old pixel completely.
INSTANTIATE_TEST_SUITE_P(
    Alphas, BlendPixelTest,
    ::testing::Values(PixelCase{rgb(255, 255, 255), rgb(0, 0, 0), 0, rgb(255, 255, 255)},
                      PixelCase{rgb(255, 255, 255), rgb(0, 0, 0), 255, rgb(0, 0, 0)},
                      // (0 * 30 + 255 * 226 + 127) div 256 = 225
                      PixelCase{rgb(255, 255, 255), rgb(0, 0, 0), 30, rgb(225, 225, 225)},
                      // From 128 on alpha counts one more: (255 * 129 + 127) div 256 = 128.
                      PixelCase{rgb(0, 0, 0), rgb(255, 255, 255), 128, rgb(128, 128, 128)},
                      PixelCase{rgb(0, 0, 0), rgb(255, 255, 255), 127, rgb(127, 127, 127)},
                      PixelCase{rgb(100, 0, 200), rgb(0, 200, 100), 200, rgb(21, 157, 121)}));

struct BandCase {
    Colour first;
    Colour second;
    int band;
    int bandCount;
    Colour expected;
};

class GradientBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(GradientBandTest, StepsEachChannelWithTruncatingDivision) {
    const BandCase& band = GetParam();
    EXPECT_EQ(gradientBandColour(band.first, band.second, band.band, band.bandCount),
              band.expected);
}

// Each channel is first + (second - first) * band / (bandCount - 1) with truncating division. For
// band 1 of 4, 255 / 3 gives 85 and band 3 of 4 reaches the second colour exactly.
INSTANTIATE_TEST_SUITE_P(
    Bands, GradientBandTest,
    ::testing::Values(BandCase{rgb(0, 0, 0), rgb(255, 100, 10), 0, 4, rgb(0, 0, 0)},
                      BandCase{rgb(0, 0, 0), rgb(255, 100, 10), 3, 4, rgb(255, 100, 10)},
                      // 100 / 3 = 33.3 truncates to 33; 10 / 3 to 3.
                      BandCase{rgb(0, 0, 0), rgb(255, 100, 10), 1, 4, rgb(85, 33, 3)},
                      // A falling channel truncates toward the start: 255 + (-255) div 2 = 128.
                      BandCase{rgb(255, 0, 0), rgb(0, 0, 0), 1, 3, rgb(128, 0, 0)},
                      // One band cannot be divided by zero: it is the first colour.
                      BandCase{rgb(1, 2, 3), rgb(200, 200, 200), 0, 1, rgb(1, 2, 3)}));

// Only the twelve listed charsets map to a code page; 0, 1, 2, 130, 255 and -1 all give 0.
TEST(CharsetCodePageTest, MapsTheTwelveCharsetsAndNothingElse) {
    const std::pair<int, int> table[] = {{128, 932},  {129, 949},  {134, 936},  {136, 950},
                                         {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256},
                                         {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
    for (const auto& [charset, codePage] : table)
        EXPECT_EQ(codePageOfCharset(charset), codePage) << charset;
    for (const int other : {0, 1, 2, 130, 255, -1})
        EXPECT_EQ(codePageOfCharset(other), 0) << other;
}

// The charset comes back unchanged and is paired with its code page, or with 0 when
// codePageOfCharset has none.
TEST(CharsetCodePageTest, MenusTakeThePublicationCharsetAndItsCodePage) {
    EXPECT_EQ(menuCharacterSet(204), (MenuCharacterSet{204, 1251}));
    EXPECT_EQ(menuCharacterSet(1), (MenuCharacterSet{1, 0}));
}

} // namespace
} // namespace tomelet
