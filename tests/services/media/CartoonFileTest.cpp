/*
 * Checks the cartoon file reader against hand-built byte strings: a 12-byte header holding a
 * signature, the offset of an embedded picture and a frame count, followed by that picture. It
 * covers header reading and rejection, the width each frame gets, and cutting frames from a 24-bit
 * BMP whose bottom-left colour turns transparent.
 */
#include "services/media/CartoonFile.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Lays the header out little-endian in 12 bytes, so an offset of 12 points just past it: 2
// signature bytes, the 4-byte picture offset, four bytes the tests never vary, then the 2-byte
// frame count.
std::string header(std::uint16_t signature, std::uint32_t offset, std::uint16_t frames) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xff);
    };
    put(signature, 2);
    put(offset, 4);
    put(0xdeadbeef, 4);
    put(frames, 2);
    return bytes;
}

TEST(CartoonFileTest, ReadsTheHeaderAndRejectsWhatIsNoCartoon) {
    struct Case {
        const char* name;
        std::string bytes;
        int frames;
        std::string_view picture;
    };
    // Only cases with a positive frame count should read, and only those may leave the error
    // empty. Offset 14 skips the two dashes, so the picture is "PNG".
    const Case cases[] = {
        {"picture after the header", header(0x4E53, 12, 4) + "PICTURE", 4, "PICTURE"},
        {"picture after a gap", header(0x4E53, 14, 1) + "--PNG", 1, "PNG"},
        {"cut in the header", header(0x4E53, 12, 4).substr(0, 11), 0, ""},
        {"wrong signature", header(0x534E, 12, 4) + "PICTURE", 0, ""},
        {"offset inside the header", header(0x4E53, 4, 4) + "PICTURE", 0, ""},
        {"offset past the end", header(0x4E53, 40, 4) + "PICTURE", 0, ""},
        {"no picture", header(0x4E53, 12, 4), 0, ""},
        {"no frames", header(0x4E53, 12, 0) + "PICTURE", 0, ""},
        {"offset far beyond", header(0x4E53, 0xffffffff, 2) + "PICTURE", 0, ""},
    };
    for (const Case& tested : cases) {
        std::string error;
        const std::optional<CartoonFile> cartoon = readCartoonFile(tested.bytes, error);
        EXPECT_EQ(cartoon.has_value(), tested.frames > 0) << tested.name;
        EXPECT_EQ(error.empty(), tested.frames > 0) << tested.name;
        if (!cartoon) continue;
        EXPECT_EQ(cartoon->frames, tested.frames) << tested.name;
        EXPECT_EQ(cartoon->picture, tested.picture) << tested.name;
    }
}

TEST(CartoonFileTest, FramesShareThePictureWidthAndNeedAPixelEach) {
    EXPECT_EQ(cartoonFrameWidth(400, 4), 100);
    // The width is rounded down: 401 / 4 gives 100. 3 pixels cannot give 4 frames a pixel each, so
    // the result is 0.
    EXPECT_EQ(cartoonFrameWidth(401, 4), 100);
    EXPECT_EQ(cartoonFrameWidth(3, 4), 0);
    EXPECT_EQ(cartoonFrameWidth(100, 0), 0);
}

// A 24-bit bottom-up BMP whose pixel (x, y) from the top has colour(x, y) (0xRRGGBB).
template <typename Colour> std::string bmp(int width, int height, Colour colour) {
    // Rows are padded to a multiple of four bytes. Width 6 needs 18 bytes, so the stride is (18 +
    // 3) / 4 * 4 = 20.
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string bytes = "BM";
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xff);
    };
    put(54 + stride * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(stride * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Rows are written from the bottom one up. put writes 0xRRGGBB low byte first, which gives the
    // blue, green, red order BMP stores.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            put(colour(x, y), 3);
        bytes.append(std::size_t(stride - width * 3), '\0');
    }
    return bytes;
}

// The 6 x 2 picture splits into two 3 x 2 frames. The green dot at x 4 lands at x 1 of the second
// frame. Magenta, the bottom-left colour, must read back with alpha 0.
TEST(CartoonFileTest, FramesAreCutFromThePictureWithItsBottomLeftColourTransparent) {
    // Two 3 x 2 frames: magenta background, a red dot in the first, a green one in the second.
    const std::string picture = bmp(6, 2, [](int x, int y) -> std::uint32_t {
        if (x == 1 && y == 0) return 0xff0000;
        if (x == 4 && y == 0) return 0x00ff00;
        return 0xff00ff;
    });
    std::string error;
    const auto frames = loadCartoonFrames(header(0x4E53, 12, 2) + picture, error);
    ASSERT_TRUE(frames) << error;
    ASSERT_EQ(frames->size(), 2u);
    for (const Bitmap& frame : *frames) {
        EXPECT_EQ(frame.width(), 3);
        EXPECT_EQ(frame.height(), 2);
    }
    const auto opaque = [](const Bitmap& frame, int x, int y) { return frame.pixel(x, y)[3] != 0; };
    EXPECT_TRUE(opaque((*frames)[0], 1, 0));
    EXPECT_EQ((*frames)[0].pixel(1, 0)[0], 0xff);
    EXPECT_TRUE(opaque((*frames)[1], 1, 0));
    EXPECT_EQ((*frames)[1].pixel(1, 0)[1], 0xff);
    for (int x : {0, 2})
        EXPECT_FALSE(opaque((*frames)[0], x, 0)) << x;
    EXPECT_FALSE(opaque((*frames)[1], 1, 1));

    // Seven frames would leave 6 / 7 = 0 pixels each. A 30-byte picture ends inside the 54-byte
    // BMP header. Each damaged input must fail with a message.
    for (const std::string& damaged :
         {header(0x4E53, 12, 7) + picture, header(0x4E53, 12, 2) + picture.substr(0, 30),
          header(0x4E53, 12, 2) + "not a picture"}) {
        error.clear();
        EXPECT_FALSE(loadCartoonFrames(damaged, error));
        EXPECT_NE(error, "");
    }
}

} // namespace
} // namespace tomelet
