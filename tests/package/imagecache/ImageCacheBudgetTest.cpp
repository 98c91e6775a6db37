// The cache's byte budget, next to its count, and pictures cached per size shown.
#include "tests/package/imagecache/ImageCacheFixture.h"

namespace tomelet::testing {
namespace {

using ImageCacheBudgetTest = ImageCacheTestBase;
using Names = std::vector<std::string>;

// A text picture of `width` x `height` black pixels: width * height * 4 bytes decoded.
std::string blackRows(int width, int height) {
    std::string rows;
    for (int y = 0; y < height; ++y)
        rows += (y ? "|" : "") + std::string(std::size_t(width), '#');
    return rows;
}

TEST_F(ImageCacheBudgetTest, TheDefaultBudgetIsDocumentedAndTheCacheCountsItsBytes) {
    EXPECT_EQ(cache.byteBudget(), ImageCache::DefaultByteBudget);
    EXPECT_EQ(ImageCache::DefaultByteBudget, std::size_t(256) << 20);
    const std::string a = writePicture("a.pic", blackRows(4, 2));
    const std::string b = writePicture("b.pic", blackRows(3, 3));
    ASSERT_TRUE(get(a) && get(b));
    EXPECT_EQ(cache.bytes(), std::size_t(4 * 2 + 3 * 3) * 4);
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(ImageCacheBudgetTest, PicturesLeaveLeastRecentlyUsedFirstWhenTheirBytesPassTheBudget) {
    // Room for the count, but only for two pictures of 100 bytes.
    cache.SetByteBudget(200);
    const std::string a = writePicture("a.pic", blackRows(5, 5)), // 100 bytes each
        b = writePicture("b.pic", blackRows(5, 5)), c = writePicture("c.pic", blackRows(5, 5));
    ASSERT_TRUE(get(a) && get(b));
    EXPECT_EQ(cache.count(), 2u);
    ASSERT_TRUE(get(a)); // b is now the oldest
    ASSERT_TRUE(get(c));
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.bytes(), 200u);
    ASSERT_TRUE(get(a) && get(c));
    EXPECT_EQ(decoded, (Names{a, b, c}));
    ASSERT_TRUE(get(b));
    EXPECT_EQ(decoded, (Names{a, b, c, b}));
}

TEST_F(ImageCacheBudgetTest, OnePictureLargerThanTheBudgetStaysUntilTheNextOne) {
    cache.SetByteBudget(50);
    const std::string small = writePicture("small.pic", blackRows(2, 2)); // 16 bytes
    const std::string large = writePicture("large.pic", blackRows(5, 5)); // 100 bytes
    ASSERT_TRUE(get(small));
    const std::optional<CachedImage> shown = get(large);
    ASSERT_TRUE(shown);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), 100u);
    EXPECT_EQ(get(large)->image, shown->image);
    ASSERT_TRUE(get(small));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), 16u);
}

TEST_F(ImageCacheBudgetTest, HeldPicturesSurviveTheBudgetAndTheCacheGrows) {
    cache.SetByteBudget(100);
    const std::string a = writePicture("a.pic", blackRows(5, 5)),
                      b = writePicture("b.pic", blackRows(5, 5)),
                      c = writePicture("c.pic", blackRows(5, 5));
    const std::optional<CachedImage> held = get(a, true);
    ASSERT_TRUE(held && get(b));
    EXPECT_EQ(cache.count(), 2u);
    ASSERT_TRUE(get(c)); // b leaves, a is held
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(get(a)->image, held->image);
    EXPECT_EQ(decoded, (Names{a, b, c}));
    // Released, a can leave like any other.
    cache.ReleaseImage(held->image);
    ASSERT_TRUE(get(b));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), 100u);
}

TEST_F(ImageCacheBudgetTest, TheCountStillBoundsTheCacheWithinItsBudget) {
    cache.SetCapacity(2);
    const std::string a = writePicture("a.pic", "#"), b = writePicture("b.pic", "#"),
                      c = writePicture("c.pic", "#");
    ASSERT_TRUE(get(a) && get(b) && get(c));
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.bytes(), 8u);
}

TEST_F(ImageCacheBudgetTest, APictureShownSmallerIsDecodedSmallAndCachedPerSize) {
    const std::string wallpaper = writePicture("wallpaper.pic", blackRows(8, 6));
    const std::optional<CachedImage> own = get(wallpaper);
    const std::optional<CachedImage> half =
        cache.GetImage(wallpaper, nullptr, false, RegionColour::None, -1, -1, {4, 3});
    ASSERT_TRUE(own && half);
    EXPECT_EQ(own->image->width(), 8);
    EXPECT_EQ(half->image->width(), 4);
    EXPECT_EQ(half->image->height(), 3);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.bytes(), std::size_t(8 * 6 + 4 * 3) * 4);
    // Each size is found again without decoding; the region is built on the size shown.
    const std::optional<CachedImage> again =
        cache.GetImage(wallpaper, nullptr, false, RegionColour::Own, -1, -1, {4, 3});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->image, half->image);
    EXPECT_EQ(get(wallpaper)->image, own->image);
    EXPECT_EQ(decoded, (Names{wallpaper, wallpaper}));
}

TEST_F(ImageCacheBudgetTest, APictureShownLargerThanItIsIsItsOwnSizeAndDecodedOnce) {
    const std::string button = writePicture("button.pic", blackRows(3, 2));
    const std::optional<CachedImage> stretched =
        cache.GetImage(button, nullptr, false, RegionColour::None, -1, -1, {300, 200});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->image->width(), 3);
    // The same bitmap answers its own size and every size larger than it.
    EXPECT_EQ(get(button)->image, stretched->image);
    EXPECT_EQ(cache.GetImage(button, nullptr, false, RegionColour::None, -1, -1, {3, 2})->image,
              stretched->image);
    EXPECT_EQ(decoded, (Names{button}));
    // Smaller than it along one axis: decoded again for that size.
    const std::optional<CachedImage> narrow =
        cache.GetImage(button, nullptr, false, RegionColour::None, -1, -1, {2, 200});
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->image->width(), 2);
    EXPECT_EQ(narrow->image->height(), 2);
    EXPECT_EQ(decoded.size(), 2u);
}

} // namespace
} // namespace tomelet::testing
