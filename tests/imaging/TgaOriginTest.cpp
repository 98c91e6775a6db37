#include "imaging/LoadPicture.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

// A 2 x 2 colour-mapped TGA whose stored pixels are map entries 0, 1, 2, 3 in the order
// written; `runLength` packs each pixel as a raw packet of one.
std::string mappedTga(std::uint8_t descriptor, bool runLength) {
    std::string bytes(18, '\0');
    bytes[1] = 1;                 // a colour map
    bytes[2] = runLength ? 9 : 1; // colour-mapped, plain or run-length
    bytes[5] = 4;                 // map length
    bytes[7] = 24;                // map entry bits
    bytes[12] = 2;                // width
    bytes[14] = 2;                // height
    bytes[16] = 8;                // bits a pixel
    bytes[17] = char(descriptor);
    // Blue, green, red: black, red, green, blue.
    for (const std::array<std::uint8_t, 3> entry :
         {std::array<std::uint8_t, 3>{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}})
        bytes.append(reinterpret_cast<const char*>(entry.data()), entry.size());
    for (char index = 0; index < 4; ++index) {
        if (runLength) bytes += '\0';
        bytes += index;
    }
    return bytes;
}

// The map index of the pixel at (x, y), read back from its colour.
int indexAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* pixel = bitmap.pixel(x, y);
    return pixel[0] ? 1 : pixel[1] ? 2 : pixel[2] ? 3 : 0;
}

// The origin bits place the first stored row at the bottom (the default) or the top, and the
// first stored column at the left or the right, for colour-mapped pictures as for the others.
TEST(TgaOriginTest, ColourMappedPicturesFollowTheirOrigin) {
    struct Case {
        std::uint8_t descriptor;
        std::array<int, 4> expected; // top left, top right, bottom left, bottom right
    };
    const Case cases[] = {
        {0x00, {2, 3, 0, 1}},
        {0x20, {0, 1, 2, 3}},
        {0x10, {3, 2, 1, 0}},
        {0x30, {1, 0, 3, 2}},
    };
    for (const bool runLength : {false, true})
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << "descriptor " << int(test.descriptor)
                                            << (runLength ? ", run-length" : ""));
            const PictureResult loaded =
                loadPicture(mappedTga(test.descriptor, runLength), "a.tga");
            ASSERT_TRUE(loaded.succeeded()) << loaded.message;
            const Bitmap& bitmap = loaded.picture.bitmap();
            EXPECT_EQ((std::array<int, 4>{indexAt(bitmap, 0, 0), indexAt(bitmap, 1, 0),
                                          indexAt(bitmap, 0, 1), indexAt(bitmap, 1, 1)}),
                      test.expected);
        }
}

} // namespace
} // namespace tomelet
