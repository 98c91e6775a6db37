/*
 * Checks that RegionFromBitmap covers exactly the pixels whose colour differs from a given colour.
 * Each picture is written as rows of characters, turned into a bitmap by bitmapFrom, and the
 * result is drawn back into rows by drawn, so each expectation is compared as text. The cases show
 * which colour is used, that alpha plays no part, and that an all-matching picture gives no region
 * at all.
 */
#include "imaging/Region.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// Passed as the colour, this makes the bottom-left pixel's colour the one to match: the first case
// expects the same region as passing Red.
constexpr int OwnColour = 536870912;
constexpr int White = 0xFFFFFF;
constexpr int Red = 0x0000FF; // blue * 65536 + green * 256 + red

// Writes the colour's low byte to byte 0, the next to byte 1 and the third to byte 2, so bits
// above 24 are dropped; Red stores 255, 0, 0.
void setPixel(Bitmap& bitmap, int x, int y, int colour, std::uint8_t alpha = 255) {
    std::uint8_t* pixel = bitmap.row(y) + x * 4;
    pixel[0] = colour & 0xFF;
    pixel[1] = (colour >> 8) & 0xFF;
    pixel[2] = (colour >> 16) & 0xFF;
    pixel[3] = alpha;
}

// Rows of '.' white, 'r' red and '#' black pixels, top row first.
Bitmap bitmapFrom(const std::vector<std::string>& rows) {
    // Width comes from the first row, so every row must be at least that long.
    Bitmap bitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const char pixel = rows[y][x];
            // Any character other than '.' or 'r', '#' included, gives colour 0.
            setPixel(bitmap, x, y, pixel == '.' ? White : pixel == 'r' ? Red : 0);
        }
    return bitmap;
}

// The pixels the region covers, drawn like the input rows with '#' inside and '.' outside.
std::vector<std::string> drawn(const std::optional<Region>& region, int width, int height) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    // No region draws as all '.', the same as an empty region would.
    if (!region) return rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (region->contains(x, y)) rows[y][x] = '#';
    return rows;
}

struct ColourCase {
    const char* what;
    std::vector<std::string> picture;
    int colour;
    std::vector<std::string> expected;
};

class RegionFromBitmapColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(RegionFromBitmapColourTest, CoversThePixelsThatDifferFromTheColour) {
    const ColourCase& example = GetParam();
    const Bitmap bitmap = bitmapFrom(example.picture);
    EXPECT_EQ(drawn(RegionFromBitmap(bitmap, example.colour), bitmap.width(), bitmap.height()),
              example.expected);
}

// With White, '.' pixels match and '#' and 'r' are covered, so "#..r" draws "#..#"; red or the own
// colour covers '#' and '.' instead.
INSTANTIATE_TEST_SUITE_P(
    Colours, RegionFromBitmapColourTest,
    ::testing::Values(
        // The own colour is the bottom-left pixel, not the top-left one.
        ColourCase{"own colour from the bottom left",
                   {"#..r", ".##.", "rr.."},
                   OwnColour,
                   {"###.", "####", "..##"}},
        ColourCase{"explicit white", {"#..r", ".##.", "rr.."}, White, {"#..#", ".##.", "##.."}},
        ColourCase{"explicit red", {"#..r", ".##.", "rr.."}, Red, {"###.", "####", "..##"}},
        // Bits above the 24 colour bits are not part of the colour.
        ColourCase{"high bits ignored", {"#..r"}, 0x01000000 | White, {"#..#"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and '_', so "explicit white" becomes
        // "explicit_white".
        std::string name = info.param.what;
        for (char& character : name)
            if (!std::isalnum(static_cast<unsigned char>(character))) character = '_';
        return name;
    });

TEST(RegionFromBitmapTest, NoOpaquePixelGivesNoRegion) {
    EXPECT_FALSE(RegionFromBitmap(bitmapFrom({"...", "..."}), White).has_value());
    // Every pixel is red and the bottom-left one is red too, so nothing differs.
    EXPECT_FALSE(RegionFromBitmap(bitmapFrom({"rr", "rr"}), OwnColour).has_value());
}

TEST(RegionFromBitmapTest, AlphaDoesNotMakeAPixelTransparent) {
    Bitmap bitmap = bitmapFrom({"#.", ".."});
    // Pixel (0,0) stays black with alpha 0 and is still covered; pixel (1,0) stays white with
    // alpha 0 and stays outside.
    setPixel(bitmap, 0, 0, 0, 0);
    setPixel(bitmap, 1, 0, White, 0);
    EXPECT_EQ(drawn(RegionFromBitmap(bitmap, White), 2, 2), (std::vector<std::string>{"#.", ".."}));
}

TEST(RegionFromBitmapTest, RunsSpanningManyBatchesUniteToEveryOpaquePixel) {
    // A checkerboard has width / 2 runs a row, so batches end in the middle of rows.
    constexpr int Size = 123;
    std::vector<std::string> rows(Size, std::string(Size, '.'));
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            if ((x + y) % 2 == 0 || (y > 60 && x > 30)) rows[y][x] = '#';
    // With White as the colour the '#' pixels are covered, so the drawing must match the input
    // exactly.
    const std::optional<Region> region = RegionFromBitmap(bitmapFrom(rows), White);
    EXPECT_EQ(drawn(region, Size, Size), rows);
}

} // namespace
} // namespace tomelet
