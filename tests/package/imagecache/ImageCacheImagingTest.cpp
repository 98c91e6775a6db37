#include "BuildFolders.h"
#include "tests/package/imagecache/ImageCacheFixture.h"
#include "tests/support/LargePictures.h"

#include <filesystem>

namespace tomelet::testing {
namespace {

// The cache over the real image library, with pictures from its test fixtures.
class ImageCacheImagingTest : public ImageCacheTestBase {
protected:
    static std::string fixture(const char* name) {
        return (std::filesystem::path(TOMELET_SOURCE_DIR) / "tests/imaging/data" / name).string();
    }
};

TEST_F(ImageCacheImagingTest, ImageInfoOfADiskFileReadsItsHeaderWithoutDecoding) {
    const std::optional<PictureSize> plain = cache.ImageInfo(fixture("bmp-24.bmp"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, 13);
    EXPECT_EQ(plain->height, 7);
    EXPECT_FALSE(plain->hasTransparency);
    const std::optional<PictureSize> alpha = cache.ImageInfo(fixture("png-grey-alpha.png"));
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->hasTransparency);
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(cache.count(), 0u);

    const std::string notAPicture = writePicture("notes.txt", "no picture here");
    EXPECT_FALSE(cache.ImageInfo(notAPicture));
}

TEST_F(ImageCacheImagingTest, ThePlayersCacheDecodesWithTheImageLibrary) {
    ImageCache& players = ImageCache::instance();
    const std::optional<CachedImage> picture =
        players.GetImage(fixture("bmp-24.bmp"), nullptr, false, RegionColour::None, -1, -1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image->width(), 13);
    EXPECT_EQ(picture->image->height(), 7);

    // What the library cannot decode is not shown as its broken-picture sign but as nothing.
    const std::string broken = writePicture("broken.png", "\x89PNG\r\n\x1a\nbroken");
    EXPECT_FALSE(players.GetImage(broken, nullptr, false, RegionColour::None, -1, -1));
    players.Clear();
}

// A 16384 x 16384 wallpaper. At its own size it is refused (shown as nothing); at
// the size of the page it stretches over, it decodes to that size.
TEST_F(ImageCacheImagingTest, AHugePictureIsRefusedAtItsOwnSizeAndDecodedAtTheSizeShown) {
    const std::string huge = writePicture("huge.png", halvesPng(16384, 16384));
    ImageCache& players = ImageCache::instance();
    players.Clear();
    EXPECT_FALSE(players.GetImage(huge, nullptr, false, RegionColour::None, -1, -1));
    EXPECT_EQ(players.count(), 0u);
    const std::optional<CachedImage> page =
        players.GetImage(huge, nullptr, false, RegionColour::None, -1, -1, {800, 600});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->image->width(), 800);
    EXPECT_EQ(page->image->height(), 600);
    EXPECT_EQ(players.bytes(), std::size_t(800) * 600 * 4);
    players.Clear();
}

// Test fixtures' decoders know only the picture's own size; the cache shrinks what they give.
TEST_F(ImageCacheImagingTest, ADecoderOfTheOwnSizeIsShrunkToTheSizeShown) {
    const std::string halves = writePicture("halves.png", halvesPng(64, 32));
    ImageCache own(package, decodeFirstFrame);
    const std::optional<CachedImage> shrunk =
        own.GetImage(halves, nullptr, false, RegionColour::None, -1, -1, {16, 8});
    ASSERT_TRUE(shrunk);
    const std::optional<CachedImage> decodedSmall = ImageCache::instance().GetImage(
        halves, nullptr, false, RegionColour::None, -1, -1, {16, 8});
    ASSERT_TRUE(decodedSmall);
    EXPECT_EQ(*shrunk->image, *decodedSmall->image);
    ImageCache::instance().Clear();
}

} // namespace
} // namespace tomelet::testing
