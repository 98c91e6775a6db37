// Pictures shown smaller than they are decode at the size shown without holding
// their own size: JPEG through libjpeg's scaling, PNG row by row.
#include "imaging/LoadPicture.h"
#include "tests/imaging/PictureFixtures.h"
#include "tests/support/LargePictures.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::halvesJpeg;
using testing::halvesPng;

// Left half black, right half white, opaque: what the halves pictures decode to at any size.
void expectHalves(const Bitmap& bitmap) {
    ASSERT_FALSE(bitmap.isEmpty());
    const int middle = bitmap.width() / 2;
    for (const int y : {0, bitmap.height() / 2, bitmap.height() - 1}) {
        const std::uint8_t* left = bitmap.pixel(0, y);
        const std::uint8_t* leftOfMiddle = bitmap.pixel(middle - 2, y);
        const std::uint8_t* rightOfMiddle = bitmap.pixel(middle + 2, y);
        const std::uint8_t* right = bitmap.pixel(bitmap.width() - 1, y);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_LE(left[channel], 8) << "y " << y;
            EXPECT_LE(leftOfMiddle[channel], 8) << "y " << y;
            EXPECT_GE(rightOfMiddle[channel], 247) << "y " << y;
            EXPECT_GE(right[channel], 247) << "y " << y;
        }
        EXPECT_EQ(left[3], 255);
        EXPECT_EQ(right[3], 255);
    }
}

void expectRefusedAsTooLarge(const PictureResult& result) {
    EXPECT_EQ(result.error, PictureError::TooLarge) << result.message;
    ASSERT_EQ(result.picture.frames.size(), 1u);
    EXPECT_EQ(result.picture.bitmap(), builtInBitmap());
}

TEST(DecodedSizeLimitTest, IsDocumentedInBytesAndAllowsAnEightKScreen) {
    EXPECT_EQ(MaximumPictureBytes, MaximumPicturePixels * 4);
    EXPECT_LE(MaximumPictureBytes, std::int64_t(128) << 20);
    EXPECT_GE(MaximumPicturePixels, std::int64_t(7680) * 4320);
}

TEST(ShownSizeDecodingTest, AHugePngDecodesRowByRowToTheSizeShown) {
    const PictureResult result =
        loadPictureShownAt(halvesPng(16384, 16384), "wallpaper.png", 1024, 768);
    ASSERT_TRUE(result.succeeded()) << result.message;
    EXPECT_EQ(result.picture.format, PictureFormat::Png);
    EXPECT_EQ(result.picture.width(), 1024);
    EXPECT_EQ(result.picture.height(), 768);
    expectHalves(result.picture.bitmap());
}

TEST(ShownSizeDecodingTest, AHugeJpegDecodesThroughLibjpegsScalingToTheSizeShown) {
    const std::string jpeg = halvesJpeg(8192, 8192);
    expectRefusedAsTooLarge(loadPicture(jpeg, "photo.jpg"));
    // 1/8 gives 1024 x 1024, shrunk the rest of the way; 1/4 gives exactly 2048 x 2048.
    for (const auto& [width, height] : {std::pair{1000, 700}, std::pair{2048, 2048}}) {
        const PictureResult result = loadPictureShownAt(jpeg, "photo.jpg", width, height);
        ASSERT_TRUE(result.succeeded()) << result.message;
        EXPECT_EQ(result.picture.width(), width);
        EXPECT_EQ(result.picture.height(), height);
        expectHalves(result.picture.bitmap());
    }
}

TEST(ShownSizeDecodingTest, AProgressiveJpegThatWouldHoldTooManyCoefficientsIsRefused) {
    // Its coefficients alone (two bytes a sample) would be over 128 MiB, and its own size is
    // over the limit too.
    expectRefusedAsTooLarge(
        loadPictureShownAt(halvesJpeg(8192, 8200, true), "photo.jpg", 800, 600));
    const PictureResult small =
        loadPictureShownAt(halvesJpeg(2048, 2048, true), "photo.jpg", 800, 600);
    ASSERT_TRUE(small.succeeded()) << small.message;
    EXPECT_EQ(small.picture.width(), 800);
    expectHalves(small.picture.bitmap());
}

TEST(ShownSizeDecodingTest, EvenShrinkingHasALimitOnThePicturesOwnSize) {
    expectRefusedAsTooLarge(loadPictureShownAt(halvesPng(32768, 16384), "a.png", 100, 100));
}

TEST(ShownSizeDecodingTest, AShownSizeLargerThanThePictureKeepsItsOwnSize) {
    const std::string png = readPictureFixture("png-rgba.png");
    const PictureResult own = loadPicture(png);
    const PictureResult shown = loadPictureShownAt(png, "", 4000, 3000);
    ASSERT_TRUE(own.succeeded() && shown.succeeded());
    EXPECT_EQ(shown.picture.bitmap(), own.picture.bitmap());
    // Larger along one axis only: that axis keeps its size, the other shrinks.
    const PictureResult narrower = loadPictureShownAt(png, "", own.picture.width() - 1, 3000);
    ASSERT_TRUE(narrower.succeeded());
    EXPECT_EQ(narrower.picture.width(), own.picture.width() - 1);
    EXPECT_EQ(narrower.picture.height(), own.picture.height());
}

// Every path (PNG row by row, PNG interlaced, JPEG scaled, formats decoded whole) shrinks with
// the same filter, so a picture looks alike however it came.
TEST(ShownSizeDecodingTest, RowByRowDecodingShrinksLikeShrinkingTheWholePicture) {
    for (const char* name :
         {"png-rgba.png", "png-palette-trns.png", "png-grey1.png", "png-interlaced.png",
          "png-rgba16.png", "bmp-24.bmp", "gif-still.gif", "jpeg-baseline.jpg", "jpeg-cmyk.jpg",
          "jpeg-grey.jpg", "jpeg-progressive.jpg"}) {
        const std::string bytes = readPictureFixture(name);
        const PictureResult whole = loadPicture(bytes, name);
        ASSERT_TRUE(whole.succeeded()) << name << ": " << whole.message;
        const int width = std::max(1, whole.picture.width() / 3);
        const int height = std::max(1, whole.picture.height() / 2);
        const PictureResult shown = loadPictureShownAt(bytes, name, width, height);
        ASSERT_TRUE(shown.succeeded()) << name << ": " << shown.message;
        const Bitmap expected = shrink(whole.picture.bitmap(), width, height);
        if (std::string_view(name).starts_with("jpeg")) {
            // libjpeg's own reduction (its scaled inverse DCT) is not a box filter: on these
            // tiny pictures of sharp colours only the size compares.
            EXPECT_EQ(shown.picture.width(), expected.width()) << name;
            EXPECT_EQ(shown.picture.height(), expected.height()) << name;
            continue;
        }
        EXPECT_EQ(shown.picture.bitmap(), expected) << name;
    }
}

// On a picture of large areas libjpeg's reduction and the box filter agree but at the edge.
TEST(ShownSizeDecodingTest, AJpegShownSmallLooksLikeItsWholePictureShrunk) {
    const std::string jpeg = halvesJpeg(520, 264);
    const PictureResult whole = loadPicture(jpeg);
    ASSERT_TRUE(whole.succeeded());
    for (const auto& [width, height] :
         {std::pair{64, 32}, std::pair{100, 50}, std::pair{256, 128}}) {
        const PictureResult shown = loadPictureShownAt(jpeg, "", width, height);
        ASSERT_TRUE(shown.succeeded());
        const Bitmap expected = shrink(whole.picture.bitmap(), width, height);
        ASSERT_EQ(shown.picture.width(), expected.width());
        ASSERT_EQ(shown.picture.height(), expected.height());
        // Away from the edge (one column, whose place libjpeg's rounding may move by half a
        // pixel) they agree within a few levels.
        int differentPixels = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    if (std::abs(int(shown.picture.bitmap().pixel(x, y)[channel]) -
                                 int(expected.pixel(x, y)[channel])) > 4) {
                        ++differentPixels;
                        break;
                    }
        EXPECT_LE(differentPixels, height) << width << " x " << height;
    }
}

TEST(ShrinkTest, AveragesTheCoveredPixelsWeightedByAlpha) {
    Bitmap bitmap(4, 2);
    // Left 2 x 2: two opaque red, two transparent green (lending no colour).
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}}) {
        std::uint8_t* pixel = bitmap.pixel(x, y);
        pixel[0] = 255;
        pixel[3] = 255;
    }
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{0, 1}})
        bitmap.pixel(x, y)[1] = 255;
    // Right 2 x 2: black and white, opaque.
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) {
            std::uint8_t* pixel = bitmap.pixel(x, y);
            const std::uint8_t value = (x + y) % 2 ? 255 : 0;
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    bitmap.setHasAlpha(true);
    const Bitmap small = shrink(bitmap, 2, 1);
    ASSERT_EQ(small.width(), 2);
    ASSERT_EQ(small.height(), 1);
    EXPECT_TRUE(small.hasAlpha());
    const std::uint8_t* left = small.pixel(0, 0);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[3], 128);
    const std::uint8_t* right = small.pixel(1, 0);
    EXPECT_EQ(right[0], 128);
    EXPECT_EQ(right[3], 255);
    // Never larger: an axis where the bitmap is not larger keeps its size.
    EXPECT_EQ(shrink(bitmap, 10, 1).width(), 4);
    EXPECT_EQ(shrink(bitmap, 10, 10), bitmap);
}

} // namespace
} // namespace tomelet
