// libemf2svg trusts much of what the records say (counts, offsets into the record, object
// indices), so every record is checked here before it sees them ([MS-EMF] 2.3).
#include "imaging/EmfRecordCheck.h"

#include "imaging/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tomelet {
namespace {

// The record type numbers that record() dispatches on; check() also uses EmrHeader and EmrEof.
enum : std::uint32_t {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrEof = 14,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrSelectPalette = 48,
    EmrCreatePalette = 49,
    EmrSetPaletteEntries = 50,
    EmrResizePalette = 51,
    EmrPolyDraw = 56,
    EmrComment = 70,
    EmrFillRgn = 71,
    EmrFrameRgn = 72,
    EmrInvertRgn = 73,
    EmrPaintRgn = 74,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrMaskBlt = 78,
    EmrPlgBlt = 79,
    EmrSetDiBitsToDevice = 80,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrExtTextOutW = 84,
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrPolyDraw16 = 92,
    EmrCreateMonoBrush = 93,
    EmrCreateDibPatternBrushPt = 94,
    EmrExtCreatePen = 95,
    EmrPolyTextOutA = 96,
    EmrPolyTextOutW = 97,
    EmrCreateColorSpace = 99,
    EmrSetColorSpace = 100,
    EmrDeleteColorSpace = 101,
    EmrSmallTextOut = 108,
    EmrAlphaBlend = 114,
    EmrTransparentBlt = 116,
    EmrGradientFill = 118,
    EmrCreateColorSpaceW = 122,
};

// prepareEmf requires this value at byte 40 of the header, along with type EmrHeader at byte 0.
constexpr std::uint32_t EmfSignature = 0x464D4520;
// An object index with this high bit set names a stock object, which handle() accepts without
// comparing it to the header's handle count.
constexpr std::uint32_t StockObject = 0x80000000;

// The smallest size of each record type we know, [MS-EMF] 2.3; 0 = no such record.
std::uint32_t smallestRecord(std::uint32_t type) {
    // Indexed by record type. check() rejects a record smaller than its entry, so an entry of 0 or
    // 8 adds nothing to the 8-byte minimum that check() already enforces.
    static constexpr std::uint16_t Sizes[] = {
        0,  88, 28,  28, 28,  28, 28, 32, 32, 16, 16, 16, 16,  16,  20,  20,  // 0-15
        12, 12, 12,  12, 12,  12, 12, 32, 12, 12, 16, 16, 8,   24,  24,  24,  // 16-31
        24, 8,  12,  32, 36,  12, 28, 24, 12, 28, 24, 24, 32,  40,  40,  40,  // 32-47
        12, 16, 20,  16, 8,   24, 16, 40, 28, 12, 12, 8,  8,   8,   24,  24,  // 48-63
        24, 8,  8,   12, 8,   8,  12, 32, 40, 28, 28, 16, 100, 108, 128, 140, // 64-79
        76, 80, 104, 76, 76,  28, 28, 28, 28, 28, 32, 32, 28,  32,  32,  52,  // 80-95
        40, 40, 12,  12, 12,  12, 12, 16, 48, 8,  8,  8,  36,  8,   16,  8,   // 96-111
        8,  8,  108, 12, 108, 8,  36, 8,  16, 8,  20,                         // 112-122
    };
    // Types past the end of the table get 8, a size every record must already reach, so unknown
    // types pass on their framing alone.
    return type < std::size(Sizes) ? Sizes[type] : 8;
}

// check() counts a record in work.drawingRecords only when its type is listed here. The cases are
// plain numbers, and several of them are not in the enum above.
bool isDrawing(std::uint32_t type) {
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 15:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 53:
    case 54:
    case 55:
    case 56:
    case 62:
    case 63:
    case 64:
    case 71:
    case 72:
    case 73:
    case 74:
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
    case 92:
    case 96:
    case 97:
    case 108:
    case 114:
    case 116:
    case 118:
        return true;
    default:
        return false;
    }
}

// Walks the records once, driven by check(). record() sends each record to the helpers, which read
// fields at offsets from the record start and stop at the first bad value through reader_.
// points_, bitmapPixels_ and saved_ carry over from record to record, so their limits apply to the
// whole file rather than to one record.
class EmfChecker {
public:
    // Reads nothing itself; work and handles are filled only by check().
    EmfChecker(std::string_view bytes) : reader_(bytes, "EMF") {}

    // Checks every record up to EOF; returns the bytes up to and with the EOF record.
    std::size_t check();

    // check() adds one to drawingRecords for each record that isDrawing() accepts.
    MetafileWork work;
    // The header's handle count, a u16 at byte 56, read by check() before any record; handle()
    // accepts the indices 1 to handles - 1.
    std::uint32_t handles = 0;

private:
    void record(std::size_t offset, std::uint32_t type, std::uint32_t size);
    void points(std::size_t offset, std::uint32_t size, std::size_t countAt, std::size_t pointSize,
                std::size_t extraPerPoint = 0);
    void polyPoints(std::size_t offset, std::uint32_t size, std::size_t pointSize);
    void region(std::size_t offset, std::uint32_t size, std::size_t sizeAt, std::size_t dataAt,
                bool mayBeEmpty);
    void bitmap(std::size_t offset, std::uint32_t size, std::size_t at);
    void text(std::size_t offset, std::uint32_t size, std::size_t emrTextAt, std::size_t charSize);
    void handle(std::uint32_t index);
    void transform(std::size_t offset);
    // end is an offset from the record start, taken as 64 bits so that count-times-size products
    // from 32-bit fields cannot wrap; with size 52, an end of 52 passes and 56 fails.
    void within(std::uint32_t size, std::uint64_t end, const char* what) const {
        if (end > size) reader_.fail(PictureError::Corrupt, std::string(what) + " past its record");
    }

    ByteReader reader_;
    // Running total, held against MostMetafilePoints: points, polygon counts, region rectangles
    // counted twice, gradient vertices and shapes, and text characters.
    std::int64_t points_ = 0;
    // Pixels of every DIB checked so far, held against MostMetafileBitmapPixels.
    std::int64_t bitmapPixels_ = 0;
    // The current SaveDC depth as EmrSaveDc and EmrRestoreDc move it; it never goes below 0.
    std::int64_t saved_ = 0;
};

// The header size at byte 4 must be at least 88, a multiple of 4, and present in the data; records
// start right after it. The walk ends only at EmrEof and returns the offset just past it, and
// running out of data first is reported as Truncated.
std::size_t EmfChecker::check() {
    const std::uint32_t headerSize = reader_.u32(4);
    if (headerSize < 88 || headerSize % 4 || !reader_.has(0, headerSize))
        reader_.fail(PictureError::Corrupt, "header of " + std::to_string(headerSize) + " bytes");
    handles = reader_.u16(56);
    std::size_t offset = headerSize;
    // count starts at 1, so it matches the record number in messages and the
    // MostMetafileRecords-th record is still allowed.
    for (std::int64_t count = 1;; ++count) {
        if (count > MostMetafileRecords) reader_.fail(PictureError::TooLarge, "too many records");
        if (!reader_.has(offset, 8)) reader_.fail(PictureError::Truncated, "no EOF record");
        const std::uint32_t type = reader_.u32(offset);
        const std::uint32_t size = reader_.u32(offset + 4);
        // A size of 10 fails as Corrupt because it is not a multiple of 4; a size of 16 with only
        // 12 bytes left fails as Truncated.
        if (size < 8 || size % 4 || !reader_.has(offset, size))
            reader_.fail(size % 4 || size < 8 ? PictureError::Corrupt : PictureError::Truncated,
                         "record " + std::to_string(count) + " of " + std::to_string(size) +
                             " bytes at " + std::to_string(offset));
        // The only header allowed is the one at offset 0, which the walk skipped by starting at
        // headerSize.
        if (type == EmrHeader) reader_.fail(PictureError::Corrupt, "a second header");
        // Done before record(), whose handlers read fields at fixed offsets within the record.
        if (size < smallestRecord(type))
            reader_.fail(PictureError::Corrupt, "record type " + std::to_string(type) +
                                                    " of only " + std::to_string(size) + " bytes");
        record(offset, type, size);
        if (isDrawing(type)) ++work.drawingRecords;
        // Each step adds a multiple of 4, and headerSize is also a multiple of 4, so every record
        // starts 4-byte aligned.
        offset += size;
        // The returned length includes the EOF record itself; bytes after it are never examined.
        if (type == EmrEof) return offset;
    }
}

// With handles 4, the indices 1, 2 and 3 pass, 0 and 4 fail, and 0x80000005 passes as a stock
// object.
void EmfChecker::handle(std::uint32_t index) {
    if (index & StockObject) return;
    if (index == 0 || index >= handles)
        reader_.fail(PictureError::Corrupt,
                     "object " + std::to_string(index) + " of " + std::to_string(handles));
}

// Six 32-bit floats starting at offset must each be finite and within ±1e6; a NaN fails isfinite.
void EmfChecker::transform(std::size_t offset) {
    for (int index = 0; index < 6; ++index) {
        float value;
        const std::uint32_t bits = reader_.u32(offset + 4 * index);
        // memcpy turns the bits into a float without aliasing or alignment concerns.
        std::memcpy(&value, &bits, 4);
        if (!std::isfinite(value) || std::fabs(value) > 1e6f)
            reader_.fail(PictureError::Corrupt, "a transform of " + std::to_string(value));
    }
}

// A count at countAt is followed by count points of pointSize bytes, plus extraPerPoint more bytes
// for each point. With countAt 24, count 3 and 8-byte points, the end is 24 + 4 + 24 = 52;
// PolyDraw's extra byte per point makes it 55.
void EmfChecker::points(std::size_t offset, std::uint32_t size, std::size_t countAt,
                        std::size_t pointSize, std::size_t extraPerPoint) {
    // Widened to 64 bits before the multiply, so a count near 2^32 cannot wrap the end back inside
    // the record.
    const std::uint64_t count = reader_.u32(offset + countAt);
    within(size, countAt + 4 + count * (pointSize + extraPerPoint), "points");
    // Added only after the bounds check, so a record that fails never adds to the total.
    points_ += std::int64_t(count);
    if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too many points");
}

// The polygon count is at byte 24 and the total point count at byte 28, followed by one 32-bit
// count per polygon from byte 32 and then the points. For two polygons of 3 and 4 points with
// 8-byte points, the end is 32 + 8 + 56 = 96, and 3 + 4 must equal 7.
void EmfChecker::polyPoints(std::size_t offset, std::uint32_t size, std::size_t pointSize) {
    const std::uint64_t polygons = reader_.u32(offset + 24);
    const std::uint64_t count = reader_.u32(offset + 28);
    // Checked before the loop, so every per-polygon count the loop reads lies inside the record.
    within(size, 32 + polygons * 4 + count * pointSize, "polygons");
    std::uint64_t total = 0;
    for (std::uint64_t index = 0; index < polygons; ++index)
        total += reader_.u32(offset + 32 + index * 4);
    if (total != count) reader_.fail(PictureError::Corrupt, "polygon counts do not add up");
    // Each polygon also counts as one point, so a flood of empty polygons is still limited.
    points_ += std::int64_t(count) + std::int64_t(polygons);
    if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too many points");
}

// The byte count is at sizeAt and the region data at dataAt. The data's 32-byte header must start
// with 32 and give a rectangle count at +8 whose 16-byte rectangles fit within the byte count; two
// rectangles, for example, need at least 64 bytes.
void EmfChecker::region(std::size_t offset, std::uint32_t size, std::size_t sizeAt,
                        std::size_t dataAt, bool mayBeEmpty) {
    const std::uint64_t bytes = reader_.u32(offset + sizeAt);
    within(size, dataAt + bytes, "region");
    // Only EmrExtSelectClipRgn passes mayBeEmpty; any other region record with 0 bytes fails just
    // below as cut short.
    if (bytes == 0 && mayBeEmpty) return;
    if (bytes < 32) reader_.fail(PictureError::Corrupt, "region header cut short");
    const std::uint64_t rectangles = reader_.u32(offset + dataAt + 8);
    if (reader_.u32(offset + dataAt) != 32 || 32 + rectangles * 16 > bytes)
        reader_.fail(PictureError::Corrupt, "region of " + std::to_string(rectangles) + " boxes");
    // Each rectangle counts as two points.
    points_ += std::int64_t(rectangles) * 2;
    if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too many points");
}

// The four fields offBmi, cbBmi, offBits, cbBits at `at`: a DIB whose header, palette and
// pixels all lie within the record.
void EmfChecker::bitmap(std::size_t offset, std::uint32_t size, std::size_t at) {
    // Offsets count from the record start. A record with both sizes 0 carries no bitmap and
    // returns before any other check.
    const std::uint64_t infoAt = reader_.u32(offset + at), infoSize = reader_.u32(offset + at + 4);
    const std::uint64_t bitsAt = reader_.u32(offset + at + 8),
                        bitsSize = reader_.u32(offset + at + 12);
    if (infoSize == 0 && bitsSize == 0) return;
    // These run before any header field is read; once infoSize is also at least 40, every read at
    // dib below lies inside the record.
    within(size, infoAt + infoSize, "bitmap header");
    within(size, bitsAt + bitsSize, "bitmap bits");
    // An offset below 8 would overlap the record's own type and size fields.
    if (infoSize < 40 || infoAt < 8 || bitsAt < 8)
        reader_.fail(PictureError::Corrupt, "bitmap header of " + std::to_string(infoSize));
    const std::size_t dib = offset + infoAt;
    const std::uint32_t headerSize = reader_.u32(dib);
    const std::int64_t width = reader_.i32(dib + 4);
    // Widened before std::abs, so the most negative 32-bit value cannot overflow; a negative
    // height is taken as its magnitude.
    const std::int64_t height = std::abs(std::int64_t(reader_.i32(dib + 8)));
    const std::uint32_t bits = reader_.u16(dib + 14), compression = reader_.u32(dib + 16);
    const std::uint64_t colours = reader_.u32(dib + 32);
    if (headerSize < 40 || headerSize > infoSize || width <= 0 || width > 65535 || height == 0 ||
        height > 65535 ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        reader_.fail(PictureError::Corrupt, "bitmap of " + std::to_string(width) + " x " +
                                                std::to_string(height) + " x " +
                                                std::to_string(bits));
    if (colours > 256 || headerSize + colours * 4 > infoSize)
        reader_.fail(PictureError::Corrupt, "palette past its bitmap header");
    // With 8 or fewer bits and a colour count of 0, the palette has 1 << bits entries; at 8 bits
    // that means headerSize + 1024 must fit in infoSize.
    if (bits <= 8 && headerSize + (colours ? colours : (1u << bits)) * 4 > infoSize)
        reader_.fail(PictureError::Corrupt, "palette past its bitmap header");
    // Rows are padded to 4 bytes: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes per
    // row.
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    // Compression 0 or 3 is checked as uncompressed rows; any other value is checked only against
    // the bound below.
    if ((compression == 0 || compression == 3) && stride * std::uint64_t(height) > bitsSize)
        reader_.fail(PictureError::Truncated, "bitmap bits cut short");
    // Other compressions must supply at least one byte per 255 * 64 pixels, so a 65535 x 65535
    // bitmap needs about 263,000 bytes.
    if (compression != 0 && compression != 3 &&
        std::uint64_t(width) * std::uint64_t(height) > (bitsSize + 1) * 255 * 64)
        reader_.fail(PictureError::Truncated, "too little compressed data for its size");
    // Summed across every bitmap in every record.
    bitmapPixels_ += width * height;
    if (bitmapPixels_ > MostMetafileBitmapPixels)
        reader_.fail(PictureError::TooLarge, "bitmaps of too many pixels");
}

// EMR_EXTTEXTOUTA/W: the EmrText at `emrTextAt` and its string and spacing within the record.
void EmfChecker::text(std::size_t offset, std::uint32_t size, std::size_t emrTextAt,
                      std::size_t charSize) {
    // The EmrText at emrTextAt has its character count at +8, string offset at +12, options at +16
    // and spacing offset at +36; both offsets count from the record start.
    const std::uint64_t characters = reader_.u32(offset + emrTextAt + 8);
    const std::uint64_t stringAt = reader_.u32(offset + emrTextAt + 12);
    const std::uint32_t options = reader_.u32(offset + emrTextAt + 16);
    const std::uint64_t spacingAt = reader_.u32(offset + emrTextAt + 36);
    // Zero characters need no string, so neither offset is checked.
    if (characters == 0) return;
    if (characters > 65536 || stringAt < 8)
        reader_.fail(PictureError::Corrupt, "text of " + std::to_string(characters));
    within(size, stringAt + characters * charSize, "text");
    // A spacing offset of 0 means there is no spacing array; bit 0x2000 of options makes each
    // entry 8 bytes instead of 4. For example, 10 wide characters at string offset 76 need an end
    // of 96.
    if (spacingAt) within(size, spacingAt + characters * ((options & 0x2000) ? 8 : 4), "spacing");
    points_ += std::int64_t(characters);
    if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too much text");
}

// Sends each record type to the checks for the fields it carries; types without a case get only
// check()'s framing and minimum-size tests.
void EmfChecker::record(std::size_t offset, std::uint32_t type, std::uint32_t size) {
    switch (type) {
    case EmrPolyBezier:
    case EmrPolygon:
    case EmrPolyline:
    case EmrPolyBezierTo:
    case EmrPolylineTo:
        // The count is at byte 24 with 8-byte points here; the 16-bit variants below use 4-byte
        // points.
        points(offset, size, 24, 8);
        break;
    case EmrPolyBezier16:
    case EmrPolygon16:
    case EmrPolyline16:
    case EmrPolyBezierTo16:
    case EmrPolylineTo16:
        points(offset, size, 24, 4);
        break;
    case EmrPolyDraw:
        // extraPerPoint of 1 adds one byte for each point after the points.
        points(offset, size, 24, 8, 1);
        break;
    case EmrPolyDraw16:
        points(offset, size, 24, 4, 1);
        break;
    case EmrPolyPolyline:
    case EmrPolyPolygon:
        polyPoints(offset, size, 8);
        break;
    case EmrPolyPolyline16:
    case EmrPolyPolygon16:
        polyPoints(offset, size, 4);
        break;
    case EmrSaveDc:
        // Incremented first, so depth MostSavedStates + 1 is the first to fail.
        if (++saved_ > MostSavedStates) reader_.fail(PictureError::TooLarge, "nested too deep");
        break;
    case EmrRestoreDc: {
        // A negative level steps back from the current depth; a positive level picks a depth
        // directly. With saved_ at 3, level -2 gives 1, -5 gives 0, 2 gives min(3, 1) = 1, and 0
        // gives 0.
        const std::int32_t level = reader_.i32(offset + 8);
        saved_ = level < 0 ? std::max<std::int64_t>(0, saved_ + level)
                           : std::min<std::int64_t>(saved_, std::max(0, level - 1));
        break;
    }
    case EmrSetWorldTransform:
        transform(offset + 8);
        break;
    case EmrModifyWorldTransform:
        transform(offset + 8);
        break;
    // Each of these records carries an object index at byte 8, which handle() checks.
    case EmrSelectObject:
    case EmrDeleteObject:
    case EmrSelectPalette:
    case EmrCreatePen:
    case EmrCreateBrushIndirect:
    case EmrResizePalette:
    case EmrExtCreateFontIndirectW:
    case EmrSetColorSpace:
    case EmrDeleteColorSpace:
    case EmrCreateColorSpace:
    case EmrCreateColorSpaceW:
        handle(reader_.u32(offset + 8));
        break;
    case EmrCreatePalette: {
        handle(reader_.u32(offset + 8));
        // The entry count is a 16-bit value at byte 14, with 4-byte entries from byte 16.
        within(size, 16 + std::uint64_t(reader_.u16(offset + 14)) * 4, "palette");
        break;
    }
    case EmrSetPaletteEntries:
        handle(reader_.u32(offset + 8));
        // The entry count is at byte 16, with 4-byte entries from byte 20.
        within(size, 20 + std::uint64_t(reader_.u32(offset + 16)) * 4, "palette");
        break;
    case EmrComment:
        // The data size is at byte 8, with the data from byte 12.
        within(size, 12 + std::uint64_t(reader_.u32(offset + 8)), "comment");
        break;
    case EmrFillRgn:
        // The object index is at byte 28, and the region's byte count at 24.
        handle(reader_.u32(offset + 28));
        region(offset, size, 24, 32, false);
        break;
    case EmrFrameRgn:
        handle(reader_.u32(offset + 28));
        region(offset, size, 24, 40, false);
        break;
    case EmrInvertRgn:
    case EmrPaintRgn:
        region(offset, size, 24, 28, false);
        break;
    case EmrExtSelectClipRgn:
        // The byte count is at 8 and the data at 16; only this record may carry an empty region.
        region(offset, size, 8, 16, true);
        break;
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrAlphaBlend:
    case EmrTransparentBlt:
        // The DIB fields are at byte 84; every type here except EmrBitBlt also checks six floats
        // at byte 52.
        bitmap(offset, size, 84);
        if (type != EmrBitBlt) transform(offset + 52);
        break;
    case EmrMaskBlt:
        bitmap(offset, size, 84);
        // A second DIB's fields follow at byte 112.
        bitmap(offset, size, 112);
        transform(offset + 52);
        break;
    case EmrPlgBlt:
        bitmap(offset, size, 96);
        bitmap(offset, size, 124);
        transform(offset + 64);
        break;
    case EmrSetDiBitsToDevice:
    case EmrStretchDiBits:
        bitmap(offset, size, 48);
        break;
    case EmrCreateMonoBrush:
    case EmrCreateDibPatternBrushPt:
        handle(reader_.u32(offset + 8));
        bitmap(offset, size, 16);
        break;
    case EmrExtCreatePen:
        handle(reader_.u32(offset + 8));
        bitmap(offset, size, 12);
        // The style count is at byte 48, with 4-byte entries from byte 52.
        within(size, 52 + std::uint64_t(reader_.u32(offset + 48)) * 4, "pen styles");
        break;
    case EmrExtTextOutA:
        text(offset, size, 36, 1);
        break;
    case EmrExtTextOutW:
        text(offset, size, 36, 2);
        break;
    case EmrSmallTextOut: {
        const std::uint64_t characters = reader_.u32(offset + 16);
        const std::uint32_t options = reader_.u32(offset + 20);
        // Bit 0x100 of options puts the text at byte 36 rather than 52, and bit 0x200 makes each
        // character 1 byte instead of 2.
        const std::uint64_t textAt = (options & 0x100) ? 36 : 52;
        within(size, textAt + characters * ((options & 0x200) ? 1 : 2), "text");
        break;
    }
    case EmrPolyTextOutA:
    case EmrPolyTextOutW:
        // Not drawn by libemf2svg; its strings are not read.
        break;
    case EmrGradientFill: {
        // The vertex count is at byte 24, the shape count at 28 and the mode at 32. Vertices are
        // 16 bytes each from byte 36. Mode 2 makes each shape 12 bytes (three indices); any other
        // mode makes it 8 bytes (two indices).
        const std::uint64_t vertices = reader_.u32(offset + 24);
        const std::uint64_t shapes = reader_.u32(offset + 28);
        const std::uint32_t mode = reader_.u32(offset + 32);
        const std::uint64_t shapeSize = mode == 2 ? 12 : 8;
        within(size, 36 + vertices * 16 + shapes * shapeSize, "gradient");
        const std::size_t shapesAt = offset + 36 + std::size_t(vertices) * 16;
        // Every index in every shape must name an existing vertex; with 3 vertices and mode 2, two
        // shapes give six indices, each of which must be below 3.
        for (std::uint64_t index = 0; index < shapes * (shapeSize / 4); ++index)
            if (reader_.u32(shapesAt + index * 4) >= vertices)
                reader_.fail(PictureError::Corrupt, "gradient past its vertices");
        points_ += std::int64_t(vertices + shapes);
        if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too many points");
        break;
    }
    default:
        break;
    }
}

// Writes value little-endian at offset. Callers write only header offsets below 88, which the copy
// always holds because it keeps at least the header.
void putI32(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = char(std::uint32_t(value) >> (8 * index));
}

// The reference device's size in pixels and millimetres; a header without one is taken to be
// of a screen of 96 dots per inch.
void referenceDevice(const ByteReader& reader, double& pixelsPerMmX, double& pixelsPerMmY,
                     std::string& bytes) {
    // The device size in pixels is at bytes 72 and 76; its size in millimetres is at 80 and 84.
    std::int32_t deviceX = reader.i32(72), deviceY = reader.i32(76);
    std::int32_t mmX = reader.i32(80), mmY = reader.i32(84);
    constexpr std::int32_t Limit = 1 << 20;
    // Any nonpositive value, or any above 2^20, replaces all four. 1024 x 768 pixels over 271 x
    // 203 mm is about 3.78 pixels per mm, close to 96 dpi.
    if (deviceX <= 0 || deviceY <= 0 || mmX <= 0 || mmY <= 0 || deviceX > Limit ||
        deviceY > Limit || mmX > Limit || mmY > Limit) {
        deviceX = 1024;
        deviceY = 768;
        mmX = 271;
        mmY = 203;
        // Written into the copy, so the library sees the same device that the frame below is
        // measured against.
        putI32(bytes, 72, deviceX);
        putI32(bytes, 76, deviceY);
        putI32(bytes, 80, mmX);
        putI32(bytes, 84, mmY);
    }
    pixelsPerMmX = double(deviceX) / mmX;
    pixelsPerMmY = double(deviceY) / mmY;
}

} // namespace

// Rejects oversized input and a missing header, checks every record, then builds the copy that the
// library is given, fixing its description, reference device and bounds.
EmfPreparation prepareEmf(std::string_view bytes) {
    if (bytes.size() > MostMetafileBytes)
        throw PictureDecodeError(PictureError::TooLarge, "EMF: too large a file to draw");
    const ByteReader reader(bytes, "EMF");
    if (reader.u32(0) != EmrHeader || reader.u32(40) != EmfSignature)
        reader.fail(PictureError::Corrupt, "no EMF header");
    EmfChecker checker(bytes);
    EmfPreparation preparation;
    // The length ends just after the EOF record; preparation.bytes takes exactly that many bytes
    // before the padding.
    preparation.length = checker.check();
    preparation.work = checker.work;
    // Zeros after the EOF record keep a library that reads a little past the end in bounds.
    preparation.bytes.assign(bytes.substr(0, preparation.length));
    preparation.bytes.append(4096, '\0');
    std::string& copy = preparation.bytes;
    // No description: the library reads it as a string that may have no end.
    putI32(copy, 60, 0);
    putI32(copy, 64, 0);
    double pixelsPerMmX, pixelsPerMmY;
    // Reads the original header through reader, but writes any fallback into the copy.
    referenceDevice(reader, pixelsPerMmX, pixelsPerMmY, copy);
    // The frame (0.01 mm) in reference-device pixels, the units of the drawing. The library
    // draws its bounds onto its SVG; they become the frame, rounded out to whole pixels.
    const double left = reader.i32(24) * pixelsPerMmX / 100;
    const double top = reader.i32(28) * pixelsPerMmY / 100;
    const double right = reader.i32(32) * pixelsPerMmX / 100;
    const double bottom = reader.i32(36) * pixelsPerMmY / 100;
    // The negated form also rejects NaN widths and heights.
    if (!(right - left >= 0.5 && bottom - top >= 0.5 && right - left < 1e7 && bottom - top < 1e7))
        reader.fail(PictureError::Corrupt, "a frame without area");
    // Example: a left of 0.4 and a right of 10.2 give bounds 0 to 11, an svgWidth of 11, and a
    // frame at x 0.4 with a width of 9.8.
    const std::int32_t boundsLeft = std::int32_t(std::floor(left));
    const std::int32_t boundsTop = std::int32_t(std::floor(top));
    // max keeps the bounds at least one pixel wide and tall.
    const std::int32_t boundsRight = std::max(boundsLeft + 1, std::int32_t(std::ceil(right)));
    const std::int32_t boundsBottom = std::max(boundsTop + 1, std::int32_t(std::ceil(bottom)));
    // Overwrites the header's bounds at bytes 8 to 20 with the rounded-out frame.
    putI32(copy, 8, boundsLeft);
    putI32(copy, 12, boundsTop);
    putI32(copy, 16, boundsRight);
    putI32(copy, 20, boundsBottom);
    preparation.svgWidth = boundsRight - boundsLeft;
    preparation.svgHeight = boundsBottom - boundsTop;
    preparation.frame = {left - boundsLeft, top - boundsTop, right - left, bottom - top};
    return preparation;
}

} // namespace tomelet
