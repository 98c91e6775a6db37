/*
 * Checks how the cache reaches pictures inside an opened package. SetUp writes and opens a package
 * with a compressed picture entry, a stored picture under an embedded name and a text entry. Each
 * test then asks by name and inspects the result, the names the recording decoder saw and the
 * cache's count.
 */
#include "tests/package/PackageFixture.h"
#include "tests/package/imagecache/ImageCacheFixture.h"

namespace tomelet::testing {
namespace {

class ImageCachePackageTest : public ImageCacheTestBase {
protected:
    void SetUp() override {
        FixtureEntry picture = compressed("C:\\Art\\Logo.pic", "#.|.#", EntryType::Picture);
        // The directory's size, which differs from the data on purpose: it must be what
        // ImageInfo tells, as nothing is decoded.
        picture.spec.imageWidth = 640;
        picture.spec.imageHeight = 480;
        picture.spec.imageHasTransparency = true;
        writePackage(folder / "publication.pkg",
                     {picture, stored("embedded:\\\\\\wall.pic", "###|###"),
                      stored("notes.txt", "plain text")});
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // unopened package.
        ASSERT_TRUE(testing::succeeded(package.OpenPackage(folder / "publication.pkg")));
    }
};

TEST_F(ImageCachePackageTest, AnEntryIsDecodedFromThePackageOnce) {
    // The entry is stored as "C:\Art\Logo.pic"; forward slashes and other case still find it, and
    // the width 2 comes from the data, not the directory's 640.
    const std::optional<CachedImage> logo = get("c:/art/LOGO.PIC");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->image->width(), 2);
    ASSERT_TRUE(get("C:/ART/logo.pic"));
    // The second request hit the cache, so the decoder ran once, under the name the first request
    // used.
    EXPECT_EQ(decoded, (std::vector<std::string>{"c:/art/LOGO.PIC"}));
}

TEST_F(ImageCachePackageTest, AnEntryWinsOverADiskFileOfTheSameName) {
    writePicture("wall.pic", "#");
    const std::optional<CachedImage> wall = get("embedded:\\\\\\wall.pic");
    ASSERT_TRUE(wall);
    // Width 3 is the entry's "###|###"; the disk file "#" would give 1.
    EXPECT_EQ(wall->image->width(), 3);
}

TEST_F(ImageCachePackageTest, ANameOutsideThePackageIsFoundBesideIt) {
    // The file sits two folders below the package's folder, and the bare name still reaches it.
    writePicture("pictures/deep/beside.pic", "####");
    const std::optional<CachedImage> beside = get("beside.pic");
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->image->width(), 4);
}

TEST_F(ImageCachePackageTest, ImageInfoOfAPictureEntryComesFromTheDirectory) {
    const std::optional<PictureSize> info = cache.ImageInfo("c:\\art\\logo.pic");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 640);
    EXPECT_EQ(info->height, 480);
    EXPECT_TRUE(info->hasTransparency);
    // The answer is the directory's 640 x 480, not the data's 2 x 2, and neither the decoder nor
    // the cache was touched.
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(ImageCachePackageTest, ImageInfoFailsForWhatIsNoPicture) {
    EXPECT_FALSE(cache.ImageInfo("notes.txt"));
    EXPECT_FALSE(cache.ImageInfo("absent.pic"));
    EXPECT_FALSE(cache.ImageInfo(""));
    EXPECT_TRUE(decoded.empty());
}

TEST_F(ImageCachePackageTest, PictureBytesComeFromTheEntryElseTheDiskAndAreNotCached) {
    writePicture("wall.pic", "#");
    writePicture("pictures/beside.pic", "####");
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
    };
    // The entry wins over the disk wall.pic, beside.pic is read from its subfolder, and absent or
    // empty names give nullopt.
    for (const Case& read :
         {Case{"c:/art/LOGO.PIC", "#.|.#"}, Case{"embedded:\\\\\\wall.pic", "###|###"},
          Case{"beside.pic", "####"}, Case{"absent.pic", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(cache.ReadPictureBytes(read.name), read.bytes) << read.name;
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(cache.count(), 0u);
}

} // namespace
} // namespace tomelet::testing
