// A small PNG of 16384 x 16384 cost 2.1 GB when decoded whole. Pictures beyond the
// decoded-size limit (MaximumPicturePixels) are refused with PictureError::TooLarge and the
// built-in bitmap. Uses only what the picture library had before the limit, so it shows the
// difference on older code.
#include "imaging/LoadPicture.h"
#include "tests/support/LargePictures.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::halvesPng;

void expectRefusedAsTooLarge(const PictureResult& result) {
    EXPECT_EQ(result.error, PictureError::TooLarge) << result.message;
    ASSERT_EQ(result.picture.frames.size(), 1u);
    EXPECT_EQ(result.picture.bitmap(), builtInBitmap());
}

// Fails before the limit: the picture decoded to a gigabyte of pixels.
TEST(DecodedSizeLimitTest, AHugePictureAtItsOwnSizeIsRefusedWithTheBuiltInBitmap) {
    const std::string png = halvesPng(16384, 16384);
    EXPECT_LT(png.size(), 200u * 1024);
    expectRefusedAsTooLarge(loadPicture(png, "wallpaper.png"));
    // Its header still reads: nothing is decoded for that.
    const PictureInfoResult info = readPictureInfo(png, "wallpaper.png");
    ASSERT_TRUE(info.succeeded()) << info.message;
    EXPECT_EQ(info.info.width, 16384);
    EXPECT_EQ(info.info.height, 16384);
}

TEST(DecodedSizeLimitTest, APictureJustOverTheLimitIsRefusedAndOneAtItIsNot) {
    // 8192 x 4096 is exactly the limit; one row more is over it.
    const PictureResult atLimit = loadPicture(halvesPng(8192, 4096), "a.png");
    ASSERT_TRUE(atLimit.succeeded()) << atLimit.message;
    EXPECT_EQ(atLimit.picture.width(), 8192);
    expectRefusedAsTooLarge(loadPicture(halvesPng(8192, 4097), "b.png"));
}

} // namespace
} // namespace tomelet
