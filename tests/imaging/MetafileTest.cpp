// Metafiles drawn: the fixtures of tests/imaging/metafiles/ were written record by record by
// make-metafiles.py, which also worked out the picture they draw (shapes-expected.png); the
// decoders' pictures must match it.
#include "PictureFixtures.h"
#include "imaging/LoadPicture.h"
#include "imaging/MetafileCanvas.h"

#include <cctype>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <utility>

// Text in metafiles loads fonts through fontconfig and cairo, which keep them in caches until
// the process ends (the same few blocks whether one metafile is played or thousands); the
// sanitizer build's leak check is told so, and nothing else.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace tomelet {
namespace {

std::string readMetafileFixture(const std::string& name) {
    return readPictureFixture("../metafiles/" + name);
}

// How closely a drawn picture matches the expected one. Colours are compared premultiplied
// by alpha (a transparent pixel's colour does not matter). A pixel matches when every channel
// (and alpha) is within ChannelTolerance of the expected; up to EdgeFraction of the pixels
// may differ by more, all on the edges of shapes: where anti-aliasing rounds differently from
// the sampling of make-metafiles.py, and the EMF's rectangle, whose box leaves out its right
// and bottom edge as GDI's boxes do, which libemf2svg draws a pixel short (39 of 3072 pixels).
// The WMF matches within the channel tolerance everywhere.
constexpr int ChannelTolerance = 24;
constexpr double EdgeFraction = 0.03;

struct Comparison {
    int differing = 0;
    int worst = 0;
    int worstX = 0, worstY = 0;
    int total = 0;
};

Comparison compare(const Bitmap& actual, const Bitmap& expected) {
    Comparison comparison;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const std::uint8_t* a = actual.pixel(x, y);
            const std::uint8_t* e = expected.pixel(x, y);
            int difference = std::abs(int(a[3]) - int(e[3]));
            for (int channel = 0; channel < 3; ++channel)
                difference = std::max(difference, std::abs(int(a[channel]) * a[3] / 255 -
                                                           int(e[channel]) * e[3] / 255));
            if (difference > comparison.worst) {
                comparison.worst = difference;
                comparison.worstX = x;
                comparison.worstY = y;
            }
            if (difference > ChannelTolerance) ++comparison.differing;
            ++comparison.total;
        }
    return comparison;
}

void expectMatches(const Bitmap& actual, const Bitmap& expected, const std::string& what) {
    ASSERT_EQ(actual.width(), expected.width()) << what;
    ASSERT_EQ(actual.height(), expected.height()) << what;
    const Comparison comparison = compare(actual, expected);
    EXPECT_LE(comparison.differing, comparison.total * EdgeFraction)
        << what << ": " << comparison.differing << " of " << comparison.total
        << " pixels differ, the most (" << comparison.worst << ") at " << comparison.worstX << ", "
        << comparison.worstY;
}

Bitmap expectedScene(const char* name = "shapes-expected.png") {
    const PictureResult expected = loadPicture(readMetafileFixture(name));
    EXPECT_TRUE(expected.succeeded()) << expected.message;
    return expected.picture.bitmap();
}

class MetafileFixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(MetafileFixtureTest, DrawsWhatItsRecordsSay) {
    const std::string bytes = readMetafileFixture(GetParam());
    const PictureResult result = loadPicture(bytes, GetParam());
    ASSERT_TRUE(result.succeeded()) << result.message;
    const Bitmap& bitmap = result.picture.bitmap();
    EXPECT_FALSE(bitmap.isBadlyDecoded());
    EXPECT_TRUE(bitmap.hasAlpha());
    expectMatches(bitmap, expectedScene(), GetParam());
    // Outside the drawing the page shows through.
    EXPECT_EQ(bitmap.pixel(0, 0)[3], 0);
    EXPECT_EQ(bitmap.pixel(63, 0)[3], 0);
    EXPECT_EQ(bitmap.pixel(32, 24)[3], 0);
    // Inside a shape the colour is solid: the red rectangle, the blue ellipse.
    const std::uint8_t* red = bitmap.pixel(16, 12);
    EXPECT_EQ(red[3], 255);
    EXPECT_GE(red[0], 250);
    EXPECT_LE(red[1], 5);
    const std::uint8_t* blue = bitmap.pixel(47, 13);
    EXPECT_EQ(blue[3], 255);
    EXPECT_GE(blue[2], 250);
}

// Without its placeable header a WMF is as large as its window extent, in pixels.
TEST(MetafileTest, APlainWmfIsDrawnAtItsWindowExtent) {
    const std::string plain = readMetafileFixture("shapes.wmf").substr(22);
    const PictureResult result = loadPicture(plain);
    ASSERT_TRUE(result.succeeded()) << result.message;
    EXPECT_EQ(result.picture.format, PictureFormat::Wmf);
    expectMatches(result.picture.bitmap(), expectedScene(),
                  "shapes.wmf without its placeable header");
}

// Made by another program: Inkscape wrote inkscape-house.wmf from an SVG (an anisotropic map
// mode over a placeable header, null pens, winding polygons) and drew it with
// `inkscape inkscape-house.wmf --export-type=png --export-dpi=96 --export-area-page`.
TEST(MetafileTest, AWmfFromInkscapeIsDrawnAsInkscapeDrawsIt) {
    const PictureResult result = loadPicture(readMetafileFixture("inkscape-house.wmf"));
    ASSERT_TRUE(result.succeeded()) << result.message;
    expectMatches(result.picture.bitmap(), expectedScene("inkscape-house-expected.png"),
                  "inkscape-house.wmf");
}

TEST_P(MetafileFixtureTest, HeaderIsReadWithoutPlaying) {
    const PictureInfoResult info = readPictureInfo(readMetafileFixture(GetParam()));
    ASSERT_TRUE(info.succeeded()) << info.message;
    EXPECT_EQ(info.info.width, 64);
    EXPECT_EQ(info.info.height, 48);
    EXPECT_TRUE(info.info.hasTransparency);
}

// Shown at twice its size, a metafile is played at that size: edges stay a pixel wide, where
// an enlarged bitmap would blur them over two.
TEST_P(MetafileFixtureTest, ShownLargerIsPlayedAtTheSizeShown) {
    const PictureResult result =
        loadPictureShownAt(readMetafileFixture(GetParam()), GetParam(), 128, 96);
    ASSERT_TRUE(result.succeeded()) << result.message;
    const Bitmap& bitmap = result.picture.bitmap();
    ASSERT_EQ(bitmap.width(), 128);
    ASSERT_EQ(bitmap.height(), 96);
    expectMatches(bitmap, expectedScene("shapes-expected-2x.png"),
                  std::string(GetParam()) + " at 128 x 96");
    // The red rectangle's left edge (x = 4 at 64 pixels, 8 at 128) within a pixel or two.
    int partial = 0;
    for (int x = 4; x < 12; ++x) {
        const int alpha = bitmap.pixel(x, 24)[3];
        if (alpha > 10 && alpha < 245) ++partial;
    }
    EXPECT_LE(partial, 2);
    // Shown smaller, it is played smaller.
    const PictureResult small =
        loadPictureShownAt(readMetafileFixture(GetParam()), GetParam(), 32, 24);
    ASSERT_TRUE(small.succeeded()) << small.message;
    EXPECT_EQ(small.picture.width(), 32);
    EXPECT_EQ(small.picture.height(), 24);
}

TEST_P(MetafileFixtureTest, ShownBeyondTheSizeLimitIsPlayedWithinIt) {
    const PictureResult result =
        loadPictureShownAt(readMetafileFixture(GetParam()), GetParam(), 20000, 15000);
    ASSERT_TRUE(result.succeeded()) << result.message;
    EXPECT_LE(std::int64_t(result.picture.width()) * result.picture.height(), MaximumPicturePixels);
    EXPECT_LE(result.picture.width(), 20000);
    EXPECT_LE(result.picture.height(), 15000);
    EXPECT_NEAR(double(result.picture.width()) / result.picture.height(), 4.0 / 3, 0.01);
}

void expectBuiltInFailure(const std::string& bytes, const std::string& what) {
    const PictureResult result = loadPicture(bytes);
    EXPECT_FALSE(result.succeeded()) << what;
    EXPECT_FALSE(result.message.empty()) << what;
    ASSERT_EQ(result.picture.frames.size(), 1u) << what;
    EXPECT_EQ(result.picture.bitmap(), builtInBitmap()) << what;
    const PictureResult shown = loadPictureShownAt(bytes, "", 40, 30);
    EXPECT_FALSE(shown.succeeded()) << what;
    EXPECT_EQ(shown.picture.bitmap(), builtInBitmap()) << what;
}

INSTANTIATE_TEST_SUITE_P(Metafiles, MetafileFixtureTest,
                         testing::Values("shapes.wmf", "shapes.emf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(7) == "wmf" ? "Wmf" : "Emf";
                         });

// Every fixture: the shapes, and metafiles of many kinds of record (text, bitmaps, pattern
// and hatched brushes, regions, arcs, dashed pens, clipping, paths, world transforms).
class MetafilePlayTest : public testing::TestWithParam<const char*> {};

TEST_P(MetafilePlayTest, PlaysAtItsSizeAndTheSizeShown) {
    const std::string bytes = readMetafileFixture(GetParam());
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{256, 192}, std::pair{7, 5}}) {
        const PictureResult result = loadPictureShownAt(bytes, GetParam(), width, height);
        ASSERT_TRUE(result.succeeded()) << GetParam() << ": " << result.message;
        const Bitmap& bitmap = result.picture.bitmap();
        EXPECT_EQ(bitmap.width(), width ? width : 64);
        EXPECT_EQ(bitmap.height(), height ? height : 48);
        int drawn = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                drawn += bitmap.pixel(x, y)[3] != 0;
        EXPECT_GT(drawn, bitmap.width() * bitmap.height() / 10) << GetParam();
        if (bitmap.width() >= 64) {
            EXPECT_EQ(bitmap.pixel(bitmap.width() - 1, 0)[3], 0) << GetParam();
        }
    }
}

// Cut anywhere before its EOF record, a metafile is not drawn.
TEST_P(MetafilePlayTest, TruncatedAnywhereGivesTheBuiltInBitmap) {
    const std::string bytes = readMetafileFixture(GetParam());
    for (std::size_t length = 1; length < bytes.size(); ++length)
        expectBuiltInFailure(bytes.substr(0, length),
                             std::string(GetParam()) + " cut to " + std::to_string(length));
}

// Bytes changed at random give a picture or the built-in bitmap, never a crash (this runs
// under the sanitizers too).
TEST_P(MetafilePlayTest, CorruptedBytesNeverCrash) {
    const std::string original = readMetafileFixture(GetParam());
    std::mt19937 random(20240601);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = original;
        const int changes = 1 + int(random() % 8);
        for (int change = 0; change < changes; ++change) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes[at] = char(0xFF);
                break;
            default:
                bytes[at] ^= char(1u << (random() % 8));
                break;
            }
        }
        const PictureResult result = loadPicture(bytes, GetParam());
        ASSERT_EQ(result.picture.frames.size(), 1u);
        if (result.succeeded()) {
            EXPECT_EQ(result.picture.bitmap().pixels().size(),
                      std::size_t(result.picture.width()) * result.picture.height() * 4);
        } else {
            EXPECT_EQ(result.picture.bitmap(), builtInBitmap());
        }
        loadPictureShownAt(bytes, GetParam(), 17, 13);
        readPictureInfo(bytes, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Metafiles, MetafilePlayTest,
                         testing::Values("shapes.wmf", "shapes.emf", "features.wmf",
                                         "features.emf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char c : std::string(info.param))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// --- Hostile metafiles, made here record by record ------------------------------------------

void put16(std::string& bytes, std::uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes += char(value >> (8 * index));
}

// A placeable WMF of 64 x 48 at 96 dpi holding `records` (then EOF).
std::string wmfWith(const std::string& records, std::uint16_t objects = 4) {
    std::string bytes;
    put32(bytes, 0x9AC6CDD7);
    for (const std::uint16_t value : {0, 0, 0, 64, 48, 96, 0, 0, 0})
        put16(bytes, value);
    put16(bytes, 1);
    put16(bytes, 9);
    put16(bytes, 0x0300);
    put32(bytes, std::uint32_t((18 + records.size() + 6) / 2));
    put16(bytes, objects);
    put32(bytes, 3);
    put16(bytes, 0);
    bytes += records;
    put32(bytes, 3);
    put16(bytes, 0);
    return bytes;
}

std::string wmfRecord(std::uint16_t function, std::initializer_list<std::uint16_t> words,
                      std::uint32_t claimedWords = 0) {
    std::string bytes;
    put32(bytes, claimedWords ? claimedWords : std::uint32_t(3 + words.size()));
    put16(bytes, function);
    for (const std::uint16_t word : words)
        put16(bytes, word);
    return bytes;
}

// An EMF of 64 x 48 pixels (reference device 96 dpi) holding `records` (then EOF).
std::string emfWith(const std::string& records, std::uint16_t handles = 4,
                    std::int32_t frameRight = 1693, std::int32_t frameBottom = 1270) {
    std::string bytes;
    put32(bytes, 1);
    put32(bytes, 88);
    for (const std::int32_t value : {0, 0, 63, 47, 0, 0})
        put32(bytes, std::uint32_t(value));
    put32(bytes, std::uint32_t(frameRight));
    put32(bytes, std::uint32_t(frameBottom));
    put32(bytes, 0x464D4520);
    put32(bytes, 0x10000);
    put32(bytes, std::uint32_t(88 + records.size() + 20));
    put32(bytes, 3);
    put16(bytes, handles);
    put16(bytes, 0);
    for (const std::uint32_t value : {0u, 0u, 0u, 1024u, 768u, 271u, 203u})
        put32(bytes, value);
    bytes += records;
    for (const std::uint32_t value : {14u, 20u, 0u, 16u, 20u})
        put32(bytes, value);
    return bytes;
}

std::string emfRecord(std::uint32_t type, std::initializer_list<std::uint32_t> values,
                      std::uint32_t claimedSize = 0) {
    std::string bytes;
    put32(bytes, type);
    put32(bytes, claimedSize ? claimedSize : std::uint32_t(8 + 4 * values.size()));
    for (const std::uint32_t value : values)
        put32(bytes, value);
    return bytes;
}

TEST(MetafileHostileTest, ARecordLongerThanTheFileIsTruncated) {
    const std::string wmf = wmfWith(wmfRecord(0x041B, {40, 40, 4, 4}, 0x7FFFFFFF));
    EXPECT_EQ(loadPicture(wmf).error, PictureError::Truncated);
    const std::string emf = emfWith(emfRecord(43, {4, 4, 40, 40}, 0x7FFFFFF0));
    EXPECT_EQ(loadPicture(emf).error, PictureError::Truncated);
    // The header alone is still read.
    EXPECT_EQ(readPictureInfo(wmf).info.width, 64);
    EXPECT_EQ(readPictureInfo(emf).info.width, 64);
}

TEST(MetafileHostileTest, CountsPastTheirRecordAreRefused) {
    // A polygon of 30000 points holding two; a polyline claiming 2^32 - 1 points.
    expectBuiltInFailure(wmfWith(wmfRecord(0x0324, {30000, 1, 1, 5, 5})), "WMF polygon");
    expectBuiltInFailure(wmfWith(wmfRecord(0x0538, {2, 30000, 30000, 1, 1})), "WMF polypolygon");
    expectBuiltInFailure(wmfWith(wmfRecord(0x0A32, {10, 10, 5000, 0, 'a'})), "WMF text");
    expectBuiltInFailure(emfWith(emfRecord(4, {0, 0, 10, 10, 0xFFFFFFFF, 1, 1})), "EMF polyline");
    expectBuiltInFailure(emfWith(emfRecord(8, {0, 0, 10, 10, 1, 3, 0x40000000, 1, 1})),
                         "EMF polypolygon");
    // Text whose string lies past its record.
    expectBuiltInFailure(
        emfWith(emfRecord(84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 100, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0})),
        "EMF text");
}

TEST(MetafileHostileTest, ObjectsThatDoNotExistAreRefused) {
    expectBuiltInFailure(wmfWith(wmfRecord(0x012D, {900})), "WMF select");
    expectBuiltInFailure(wmfWith(wmfRecord(0x01F0, {4})), "WMF delete");
    expectBuiltInFailure(emfWith(emfRecord(37, {900})), "EMF select");
    expectBuiltInFailure(emfWith(emfRecord(39, {70000, 0, 0xFF, 0})), "EMF brush");
}

TEST(MetafileHostileTest, ABitmapClaimingMorePixelsThanItsBytesIsRefused) {
    // EMR_STRETCHDIBITS with a 60000 x 60000 header and 16 bytes of pixels.
    std::string record;
    put32(record, 81);
    put32(record, 80 + 40 + 16);
    for (int index = 0; index < 10; ++index)
        put32(record, 0);      // bounds, positions
    put32(record, 80);         // offBmiSrc
    put32(record, 40);         // cbBmiSrc
    put32(record, 120);        // offBitsSrc
    put32(record, 16);         // cbBitsSrc
    put32(record, 0);          // usage
    put32(record, 0x00CC0020); // SRCCOPY
    put32(record, 64);
    put32(record, 48);
    for (const std::uint32_t value : {40u, 60000u, 60000u})
        put32(record, value);
    put16(record, 1);
    put16(record, 24);
    for (int index = 0; index < 6; ++index)
        put32(record, 0);
    record += std::string(16, '\x7f');
    expectBuiltInFailure(emfWith(record), "EMF bitmap");
}

TEST(MetafileHostileTest, HugeFramesAreRefusedAtTheirOwnSizeButPlayedAtTheSizeShown) {
    // 12000 x 12000 pixels: beyond the decoded-size limit at its own size.
    const std::string emf = emfWith(emfRecord(43, {4, 4, 40, 40}), 4, 317500, 317500);
    EXPECT_EQ(loadPicture(emf).error, PictureError::TooLarge);
    EXPECT_EQ(readPictureInfo(emf).info.width, 12000);
    const PictureResult shown = loadPictureShownAt(emf, "", 120, 120);
    ASSERT_TRUE(shown.succeeded()) << shown.message;
    EXPECT_EQ(shown.picture.width(), 120);
}

TEST(MetafileHostileTest, TooManyRecordsAreRefused) {
    std::string records;
    const std::string save = emfRecord(33, {});
    for (std::int64_t index = 0; index <= MostMetafileRecords; ++index)
        records += save;
    EXPECT_EQ(loadPicture(emfWith(records)).error, PictureError::TooLarge);
}

// Saved device contexts nest as deep as MostSavedStates; deeper (the libraries' cost grows
// with the square of the depth: 100000 took 40 seconds) is refused before playing.
TEST(MetafileHostileTest, SavedStatesNestOnlySoDeep) {
    std::string wmfRecords, emfRecords;
    for (std::int64_t index = 0; index < MostSavedStates; ++index) {
        wmfRecords += wmfRecord(0x001E, {});
        emfRecords += emfRecord(33, {});
    }
    // Restoring makes room again.
    const std::string wmfRestore = wmfRecord(0x0127, {std::uint16_t(-1)});
    const std::string emfRestore = emfRecord(34, {std::uint32_t(-1)});
    EXPECT_TRUE(loadPicture(wmfWith(wmfRecords + wmfRestore + wmfRecord(0x001E, {}))).succeeded());
    EXPECT_TRUE(loadPicture(emfWith(emfRecords + emfRestore + emfRecord(33, {}))).succeeded());
    wmfRecords += wmfRecord(0x001E, {});
    emfRecords += emfRecord(33, {});
    EXPECT_EQ(loadPicture(wmfWith(wmfRecords)).error, PictureError::TooLarge);
    EXPECT_EQ(loadPicture(emfWith(emfRecords)).error, PictureError::TooLarge);
}

// librsvg aborts the process on a font past Pango's range, and FreeType refuses glyphs taller
// than 65535 pixels (after which cairo draws nothing more): a font of two billion units high
// is drawn, or left out, and the rest of the picture still drawn.
TEST(MetafileHostileTest, GiantFontsDoNotStopTheDrawing) {
    std::string font;
    put32(font, 82);
    put32(font, 104);
    put32(font, 1); // ihFont
    for (const std::uint32_t value : {0x7FFFFFF0u, 0u, 0u, 0u, 400u})
        put32(font, value);
    put32(font, 0); // italic .. pitch and family
    put32(font, 0);
    std::string face = "D\0e\0j\0a\0V\0u\0";
    face.resize(64, '\0');
    font += face;
    std::string text;
    put32(text, 84);
    put32(text, 76 + 8);
    for (const std::uint32_t value : {0u, 0u, 64u, 48u, 1u})
        put32(text, value);
    put32(text, 0x3F800000); // exScale 1.0
    put32(text, 0x3F800000); // eyScale 1.0
    for (const std::uint32_t value : {4u, 40u, 4u, 76u, 0u, 0u, 0u, 0u, 0u, 0u})
        put32(text, value);
    text += std::string("T\0o\0m\0e\0", 8);
    const std::string brush =
        emfRecord(39, {2, 0, 0xFF, 0}) + emfRecord(37, {2}) + emfRecord(43, {40, 4, 60, 40});
    const PictureResult emf = loadPicture(emfWith(font + emfRecord(37, {1}) + text + brush));
    ASSERT_TRUE(emf.succeeded()) << emf.message;
    EXPECT_EQ(emf.picture.bitmap().pixel(50, 20)[3], 255);

    // A WMF font 32767 units high at 96 units an inch: 32767 pixels, left out.
    std::string wmfFont = wmfRecord(0x02FB, {0x7FFF, 0, 0, 0, 400, 0, 0, 0, 'A', 0});
    std::string records = wmfFont + wmfRecord(0x012D, {0});
    records += wmfRecord(0x0521, {4, 'T' | 'o' << 8, 'm' | 'e' << 8, 40, 4});
    records += wmfRecord(0x02FC, {0, 0xFF, 0, 0}) + wmfRecord(0x012D, {1});
    records += wmfRecord(0x041B, {40, 60, 4, 40});
    const PictureResult wmf = loadPicture(wmfWith(records));
    ASSERT_TRUE(wmf.succeeded()) << wmf.message;
    EXPECT_EQ(wmf.picture.bitmap().pixel(50, 20)[3], 255);
}

TEST(MetafileWorkTest, ManyRecordsOnAHugeCanvasAreDrawnSmallerAndEnlarged) {
    int width = 4096, height = 4096;
    boundCanvasSize(MetafileWork{100}, width, height);
    EXPECT_EQ(width, 4096);
    boundCanvasSize(MetafileWork{100000}, width, height);
    EXPECT_LE(std::int64_t(width) * height * 100000, MostMetafilePixelWork);
    EXPECT_NEAR(double(width) / height, 1.0, 0.01);
}

} // namespace
} // namespace tomelet
