/*
 * Checks the region the cache builds beside a picture: the shape of the pixels that differ from a
 * chosen colour. RegionColour::Own takes the colour of the bottom-left pixel, and
 * RegionColour::None asks for no region. Pictures use the fixture's text format, so areas can be
 * counted by hand. A region is kept with the cached picture and reused while size and colour stay
 * the same.
 */
#include "tests/package/imagecache/ImageCacheFixture.h"

namespace tomelet::testing {
namespace {

using ImageCacheRegionTest = ImageCacheTestBase;

// One picture and colour, with the region area they should give.
struct RegionCase {
    const char* what;
    const char* picture;
    int colour;
    std::int64_t expectedArea; // 0: no region
};

class ImageCacheRegionColourTest : public ImageCacheTestBase,
                                   public ::testing::WithParamInterface<RegionCase> {};

TEST_P(ImageCacheRegionColourTest, BuildsTheRegionTheColourAsksFor) {
    const std::string path = writePicture("shape.pic", GetParam().picture);
    const std::optional<CachedImage> picture = get(path, false, GetParam().colour);
    ASSERT_TRUE(picture);
    if (GetParam().expectedArea == 0) {
        EXPECT_EQ(picture->region, nullptr);
    } else {
        ASSERT_NE(picture->region, nullptr);
        EXPECT_EQ(picture->region->area(), GetParam().expectedArea);
    }
}

// On the 3 x 3 picture with 3 black pixels: Own cuts white and keeps 3; with a red bottom-left
// pixel only that pixel is cut, keeping 8; Black keeps 9 - 3 = 6. A picture with alpha, one marked
// badly decoded and one with nothing left get no region.
INSTANTIATE_TEST_SUITE_P(
    Colours, ImageCacheRegionColourTest,
    ::testing::Values(
        // The own colour is the bottom-left pixel: white here, so the black pixels remain.
        RegionCase{"own", "##.|#..|...", RegionColour::Own, 3},
        RegionCase{"ownRed", "##.|#..|r..", RegionColour::Own, 8},
        RegionCase{"explicitBlack", "##.|#..|...", Black, 6},
        RegionCase{"noRegion", "##.|#..|...", RegionColour::None, 0},
        RegionCase{"alphaPictureGetsNone", "##~|#..|...", White, 0},
        RegionCase{"badlyDecodedGetsNone", "!##.|#..|...", White, 0},
        RegionCase{"nothingOpaque", "...|...", White, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ImageCacheRegionTest, ARegionIsRebuiltOnlyWhenSizeOrColourChange) {
    // A 2 x 2 all-black picture cut against white keeps all 4 pixels.
    const std::string path = writePicture("shape.pic", "##|##");
    const Region* own = get(path, false, White)->region;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->area(), 4);
    EXPECT_EQ(get(path, false, White, 2, 2)->region, own); // -1 and the own size are the same

    // Asked at 6 x 4, the region is built at that size, covering all 24 pixels.
    const Region* larger = get(path, false, White, 6, 4)->region;
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->bounds(), (Rectangle{0, 0, 6, 4}));
    EXPECT_EQ(larger->area(), 24);

    // Cutting black from an all-black picture leaves nothing, so there is no region; all four
    // requests share one decode.
    const Region* black = get(path, false, 0x000000, 6, 4)->region;
    EXPECT_EQ(black, nullptr);
    EXPECT_EQ(decoded.size(), 1u);
}

TEST_F(ImageCacheRegionTest, AHeldRegionIsNotReplacedForAnotherCaller) {
    const std::string path = writePicture("shape.pic", "#.|##");
    // lock = true holds the picture and its region until ReleaseImage.
    const std::optional<CachedImage> held = get(path, true, White);
    ASSERT_TRUE(held && held->region);
    const Region shape = *held->region;

    // While held, another size or colour gets no region instead of replacing the held one, and the
    // held shape stays as copied.
    EXPECT_EQ(get(path, false, White, 8, 8)->region, nullptr);
    EXPECT_EQ(get(path, false, Black)->region, nullptr);
    const std::optional<CachedImage> same = get(path, false, White);
    EXPECT_EQ(same->region, held->region);
    EXPECT_EQ(*held->region, shape);

    // Once released, another size may replace it.
    cache.ReleaseImage(held->image);
    // After the release a new size may replace it, here 4 x 4.
    const Region* larger = get(path, false, White, 4, 4)->region;
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->bounds(), (Rectangle{0, 0, 4, 4}));
}

TEST_F(ImageCacheRegionTest, ARegionOfNoSizeIsNone) {
    const std::string path = writePicture("shape.pic", "##|##");
    // A width or height of 0 gives no region, even though the picture is all black.
    EXPECT_EQ(get(path, false, White, 0, 5)->region, nullptr);
    EXPECT_EQ(get(path, false, White, 5, 0)->region, nullptr);
}

} // namespace
} // namespace tomelet::testing
