/*
 * Tests picture format detection and the size at which metafiles are drawn. detectPictureFormat
 * gets fixture bytes with a name hint. placeableWmf and emfHeader build metafiles byte by byte
 * that draw nothing, so loadPicture and readPictureInfo can be checked against the size their
 * header gives. A TIFF built here, whose header asks for far more pixels than its strip holds,
 * must be refused as truncated.
 */
#include "PictureFixtures.h"
#include "imaging/LoadPicture.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

// One row of the detection table: the fixture, the name it is presented under, and the format
// expected.
struct DetectionCase {
    const char* fixture;
    const char* nameHint;
    PictureFormat format;
};

// Content first: a picture under the wrong extension is still read as what it is; only TGA,
// which has no signature in version 1, needs its name.
const DetectionCase detectionCases[] = {
    {"png-rgb.png", "picture.bmp", PictureFormat::Png},
    {"jpeg-grey.jpg", "", PictureFormat::Jpeg},
    {"gif-still.gif", "x.tga", PictureFormat::Gif},
    {"bmp-os2.bmp", "", PictureFormat::Bmp},
    {"ico-multi.ico", "", PictureFormat::Ico},
    {"cur-multi.cur", "CURSOR.ICO", PictureFormat::Cur},
    {"tiff-grey.tif", "", PictureFormat::Tiff},
    {"pcx-1.pcx", "", PictureFormat::Pcx},
    {"tga-24.tga", "embedded:\\\\\\Pictures\\LOGO.TGA", PictureFormat::Tga},
    {"tga-24.tga", ".tga", PictureFormat::Tga},
    {"tga-24.tga", "", PictureFormat::Unknown},
    {"tga-24.tga", "c:/pictures.tga/logo", PictureFormat::Unknown},
};

// Only the TGA rows depend on the hint. A name ending in .tga, with backslashes, in capitals or as
// the whole name, gives Tga. No name, or .tga only in a folder part of the path, leaves it
// Unknown.
TEST(DetectPictureFormatTest, ContentFirstThenTheExtension) {
    for (const DetectionCase& entry : detectionCases)
        EXPECT_EQ(detectPictureFormat(readPictureFixture(entry.fixture), entry.nameHint),
                  entry.format)
            << entry.fixture << " named \"" << entry.nameHint << "\"";
}

// The header words after the leading six bytes are little-endian. Right, bottom and units per inch
// set the size: 1440 x 720 at 1440 units an inch is one inch by half an inch, 96 x 48 pixels,
// while 300 x 150 at 96 stays 300 x 150.
std::string placeableWmf(std::int16_t right, std::int16_t bottom, std::uint16_t unitsPerInch) {
    std::string bytes("\xD7\xCD\xC6\x9A\0\0", 6);
    for (const std::uint16_t value :
         {std::uint16_t(0), std::uint16_t(0), std::uint16_t(right), std::uint16_t(bottom),
          unitsPerInch, std::uint16_t(0), std::uint16_t(0), std::uint16_t(0)})
        bytes += std::string{char(value & 0xFF), char(value >> 8)};
    // The rest of the header follows, then only the EOF record, so the picture draws nothing.
    bytes += std::string("\x01\x00\x09\x00\x00\x03", 6) + std::string(12, '\0');
    bytes += std::string("\x03\0\0\0\0\0", 6); // EOF
    return bytes;
}

// The frame's right and bottom sit at offsets 32 and 36 in hundredths of a millimetre. So 2540 is
// an inch, 96 pixels, and 2540 x 5080 gives 96 x 192.
std::string emfHeader(std::int32_t frameRight, std::int32_t frameBottom) {
    std::string bytes(108, '\0');
    const auto put = [&](std::size_t offset, std::int32_t value) {
        for (int index = 0; index < 4; ++index)
            bytes[offset + index] = char(value >> (8 * index));
    };
    put(0, 1);
    put(4, 88);
    put(32, frameRight);
    put(36, frameBottom);
    put(40, 0x464D4520);
    put(88, 14); // EOF
    put(92, 20);
    put(104, 20);
    return bytes;
}

// Metafiles are drawn at the size their header gives; one that draws nothing is transparent,
// and drawn well (MetafileTest.cpp has metafiles that draw).
TEST(MetafileTest, IsDrawnAtTheHeadersSize) {
    struct Case {
        std::string bytes;
        PictureFormat format;
        int width;
        int height;
    };
    const Case cases[] = {
        {placeableWmf(1440, 720, 1440), PictureFormat::Wmf, 96, 48},
        {placeableWmf(300, 150, 96), PictureFormat::Wmf, 300, 150},
        {emfHeader(2540, 5080), PictureFormat::Emf, 96, 192},
    };
    for (const Case& entry : cases) {
        const PictureResult result = loadPicture(entry.bytes);
        ASSERT_TRUE(result.succeeded()) << result.message;
        EXPECT_EQ(result.picture.format, entry.format);
        const Bitmap& bitmap = result.picture.bitmap();
        EXPECT_EQ(bitmap.width(), entry.width);
        EXPECT_EQ(bitmap.height(), entry.height);
        EXPECT_FALSE(bitmap.isBadlyDecoded());
        EXPECT_TRUE(bitmap.hasAlpha());
        // An empty metafile leaves its page transparent, so the centre pixel's alpha is 0.
        EXPECT_EQ(bitmap.pixel(entry.width / 2, entry.height / 2)[3], 0);
        const PictureInfoResult info = readPictureInfo(entry.bytes);
        EXPECT_EQ(info.info.width, entry.width);
        EXPECT_EQ(info.info.height, entry.height);
    }
    // A negative frame width makes the header corrupt rather than merely empty.
    EXPECT_EQ(loadPicture(emfHeader(-5, 100)).error, PictureError::Corrupt);
}

// A frame of 12000 x 12000 pixels is beyond the decoded-size limit; its header still reads.
TEST(MetafileTest, AFrameFarBeyondTheFilesSizeIsRefusedButStillMeasured) {
    const std::string bytes = emfHeader(317500, 317500);
    const PictureResult result = loadPicture(bytes);
    EXPECT_EQ(result.error, PictureError::TooLarge) << result.message;
    // 317500 hundredths of a millimetre are 125 inches, which is 12000 pixels at 96 an inch. The
    // header reports that width even though the picture is refused.
    EXPECT_EQ(readPictureInfo(bytes).info.width, 12000);
}

// A plain TIFF of 10000 x 10000 grey pixels whose strip holds 16 bytes.
std::string tiffClaimingMorePixelsThanItsData() {
    std::string bytes("II*\0\x08\0\0\0", 8);
    const auto put16 = [&](std::uint16_t value) { bytes += {char(value), char(value >> 8)}; };
    const auto put32 = [&](std::uint32_t value) {
        for (int index = 0; index < 4; ++index)
            bytes += char(value >> (8 * index));
    };
    // The strip starts after the 8-byte header, the 2-byte entry count, eight 12-byte entries and
    // the 4-byte next-directory offset: 8 + 2 + 96 + 4 = 110.
    const std::uint32_t stripOffset = 8 + 2 + 8 * 12 + 4;
    // Each row gives tag, field type and value. Tags 256 and 257 get 10000 and tag 273 gets the
    // strip offset, written in the loop below instead of the row's value.
    const std::uint16_t tags[][3] = {{256, 4, 0}, {257, 4, 0}, {258, 3, 8}, {259, 3, 1},
                                     {262, 3, 1}, {273, 4, 0}, {277, 3, 1}, {279, 4, 16}};
    put16(8);
    for (const auto& tag : tags) {
        put16(tag[0]);
        put16(tag[1]);
        put32(1);
        if (tag[0] == 256 || tag[0] == 257)
            put32(10000);
        else if (tag[0] == 273)
            put32(stripOffset);
        else
            put32(tag[2]);
    }
    // A zero next-directory offset ends the directory list.
    put32(0);
    bytes += std::string(16, '\x7f');
    return bytes;
}

TEST(TiffTest, AHeaderClaimingMorePixelsThanItsDataCanMakeIsRefusedBeforeAllocating) {
    const PictureResult result = loadPicture(tiffClaimingMorePixelsThanItsData());
    // The size claimed is checked against the 16 bytes of data, so no buffer for 100 million
    // pixels is made.
    EXPECT_EQ(result.error, PictureError::Truncated);
    EXPECT_NE(result.message.find("too little data"), std::string::npos) << result.message;
}

} // namespace
} // namespace tomelet
