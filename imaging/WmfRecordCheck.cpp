// The records are checked here before libwmf sees them ([MS-WMF] 2.3): libwmf reads what a
// record claims without looking.
#include "imaging/WmfRecordCheck.h"

#include "imaging/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <libwmf/defs.h>
#include <vector>

namespace tomelet {
namespace {

// The 32-bit value a placeable file begins with; such a file has a 22-byte placeable header before
// the 18-byte standard header, so the records' header starts at 22 instead of 0.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t HeaderSize = 18;

// Function numbers of the records that the code below treats by name; others appear as bare
// numbers in the switches.
enum : std::uint16_t {
    MetaEof = 0x0000,
    MetaSaveDc = 0x001E,
    MetaFloodFill = 0x0419,
    MetaSetMapMode = 0x0103,
    MetaRestoreDc = 0x0127,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaSelectObject = 0x012D,
    MetaDeleteObject = 0x01F0,
    MetaSelectPalette = 0x0234,
    MetaSelectClipRegion = 0x012C,
    MetaFillRegion = 0x0228,
    MetaFrameRegion = 0x0429,
    MetaInvertRegion = 0x012A,
    MetaPaintRegion = 0x012B,
    MetaCreatePalette = 0x00F7,
    MetaCreatePatternBrush = 0x01F9,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaCreateRegion = 0x06FF,
    MetaDibCreatePatternBrush = 0x0142,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaPolyPolygon = 0x0538,
    MetaTextOut = 0x0521,
    MetaExtTextOut = 0x0A32,
    MetaSetPalEntries = 0x0037,
    MetaAnimatePalette = 0x0436,
    MetaEscape = 0x0626,
    MetaExcludeClipRect = 0x0415,
    MetaIntersectClipRect = 0x0416,
    MetaOffsetClipRgn = 0x0220,
    MetaBitBlt = 0x0922,
    MetaStretchBlt = 0x0B23,
    MetaDibBitBlt = 0x0940,
    MetaDibStretchBlt = 0x0B41,
    MetaStretchDib = 0x0F43,
    MetaSetDibToDev = 0x0D33,
};

// Clipping records rebuild libwmf's clipping region, which may split into more boxes each
// time; beyond this many the work grows too fast.
constexpr std::int64_t MostClipRecords = 4096;

// The parameter bytes each record needs at least; libwmf reads them without looking.
std::size_t smallestParameters(std::uint16_t function) {
    // Each listed function maps to a minimum parameter byte count. For polygons, text and regions
    // it covers only the leading fixed part, and record() checks the tail that their counts claim.
    // Unknown functions get 0, so only the 3-word record frame is required of them.
    switch (function) {
    case 0x0102:
    case 0x0103:
    case 0x0104:
    case 0x0105:
    case 0x0106:
    case 0x0107:
    case 0x0108:
    case 0x0127:
    case 0x012E:
    case 0x0139:
    case MetaSelectObject:
    case MetaDeleteObject:
    case MetaSelectPalette:
    case MetaSelectClipRegion:
    case MetaInvertRegion:
    case MetaPaintRegion:
        return 2;
    case 0x0201:
    case 0x0209:
    case 0x020A:
    case MetaSetWindowOrg:
    case MetaSetWindowExt:
    case 0x020D:
    case 0x020E:
    case 0x020F:
    case 0x0211:
    case 0x0213:
    case 0x0214:
    case 0x0231:
    case MetaOffsetClipRgn:
    case MetaFillRegion:
    case 0x0149:
        return 4;
    case 0x0410:
    case 0x0412:
    case MetaExcludeClipRect:
    case MetaIntersectClipRect:
    case 0x0418:
    case 0x041B:
    case 0x041F:
    case 0x0419:
    case MetaFrameRegion:
    case MetaCreateBrushIndirect:
        return 8;
    case MetaCreatePenIndirect:
    case 0x0548:
        return 10;
    case 0x061C:
    case 0x061D:
        return 12;
    case 0x0817:
    case 0x081A:
    case 0x0830:
        return 16;
    case MetaCreateFontIndirect:
        return 18;
    case MetaTextOut:
    case MetaPolygon:
    case MetaPolyline:
    case MetaPolyPolygon:
    case MetaDibCreatePatternBrush:
        return 2;
    case MetaExtTextOut:
        return 8;
    case MetaCreateRegion:
        return 22;
    case MetaDibBitBlt:
        return 16;
    case MetaDibStretchBlt:
        return 20;
    case MetaStretchDib:
        return 22;
    case MetaSetDibToDev:
        return 18;
    case MetaBitBlt:
        return 16;
    case MetaStretchBlt:
        return 20;
    default:
        return 0;
    }
}

// Records counted as drawing: each adds to work.drawingRecords, and once one is seen, later window
// origins are no longer taken for the frame.
bool isDrawing(std::uint16_t function) {
    switch (function) {
    case 0x0213:
    case 0x0418:
    case 0x041B:
    case 0x041F:
    case 0x061C:
    case 0x061D:
    case 0x0817:
    case 0x081A:
    case 0x0830:
    case MetaPolygon:
    case MetaPolyline:
    case MetaPolyPolygon:
    case MetaTextOut:
    case MetaExtTextOut:
    case MetaFillRegion:
    case MetaFrameRegion:
    case MetaInvertRegion:
    case MetaPaintRegion:
    case MetaBitBlt:
    case MetaStretchBlt:
    case MetaDibBitBlt:
    case MetaDibStretchBlt:
    case MetaStretchDib:
    case MetaSetDibToDev:
        return true;
    default:
        return false;
    }
}

// Walks the records once from the standard header and fails through reader_ on any record whose
// counts run past its length or whose object index is out of range. It also gathers what
// prepareWmf writes back into the header (largest record, object count) and the first window
// origin it uses for the frame.
class WmfChecker {
public:
    WmfChecker(std::string_view bytes, std::size_t start) : reader_(bytes, "WMF"), start_(start) {}

    // Checks every record up to EOF; returns the offset just past the EOF record.
    std::size_t check();

    MetafileWork work;
    // In words; starts at 3, the size of a record with no parameters.
    std::uint32_t largestRecord = 3;
    // Object slots: first the header's count, raised when the file creates more objects than it
    // declared; prepareWmf writes the final value into the copy's header.
    std::size_t objects = 0;
    // windowX and windowY hold the first SetWindowOrg seen before any drawing record; prepareWmf
    // subtracts them from a placeable file's frame.
    bool sawWindowOrigin = false;
    std::int16_t windowX = 0, windowY = 0;

private:
    void record(std::size_t parameters, std::size_t length, std::uint16_t function);
    // Checks only the range: the index must be below objects, whether or not that slot holds an
    // object.
    void object(std::uint16_t index) const {
        if (index >= objects)
            reader_.fail(PictureError::Corrupt, "object " + std::to_string(index));
    }
    // end is measured from the start of the parameters, and callers compute it in 64 bits, so a
    // count times its element size cannot wrap before the comparison.
    void within(std::size_t length, std::uint64_t end, const char* what) const {
        if (end > length)
            reader_.fail(PictureError::Corrupt, std::string(what) + " past its record");
    }
    // A running total across all records, so many small shapes are limited as well as one large
    // one.
    void addPoints(std::int64_t count) {
        points_ += count;
        if (points_ > MostMetafilePoints) reader_.fail(PictureError::TooLarge, "too many points");
    }
    void region(std::size_t parameters, std::size_t length);

    ByteReader reader_;
    // Offset of the standard header: 22 for a placeable file, else 0.
    std::size_t start_;
    std::int64_t points_ = 0;
    // Counts each record that changes the clip region (SelectClipRegion,
    // Exclude/IntersectClipRect, OffsetClipRgn) against MostClipRecords.
    std::int64_t clips_ = 0;
    // Current SaveDC nesting depth, as RestoreDC records leave it.
    std::int64_t saved_ = 0;
    // Which object slots are taken: a new object takes the lowest free one.
    std::vector<bool> taken_;
    // Set by the first drawing record; after that the window origin is no longer taken.
    bool drawn_ = false;
};

std::size_t WmfChecker::check() {
    // The header's second word is its own size in words, which must be 9 to match HeaderSize of 18
    // bytes.
    if (reader_.u16(start_ + 2) != 9)
        reader_.fail(PictureError::Corrupt, "header of " + std::to_string(reader_.u16(start_ + 2)));
    // The header's object count at offset 10 sizes the slot table.
    objects = reader_.u16(start_ + 10);
    taken_.assign(objects, false);
    std::size_t offset = start_ + HeaderSize;
    // Each record is a 32-bit size in words and a 16-bit function, then its parameters; a record
    // of 5 words has (5 - 3) * 2 = 4 parameter bytes, and the next record starts 10 bytes on.
    for (std::int64_t count = 1;; ++count) {
        if (count > MostMetafileRecords) reader_.fail(PictureError::TooLarge, "too many records");
        // The 6 bytes of size and function must remain; running out before an EOF record counts as
        // truncation.
        if (!reader_.has(offset, 6)) reader_.fail(PictureError::Truncated, "no EOF record");
        const std::uint32_t words = reader_.u32(offset);
        const std::uint16_t function = reader_.u16(offset + 4);
        // The EOF record's claimed size is not checked; prepareWmf appends its own 3-word EOF
        // instead.
        if (function == MetaEof) return offset + 6;
        // Fewer than 3 words cannot hold the record's own size and function, and 0 words would
        // never advance the offset.
        if (words < 3) reader_.fail(PictureError::Corrupt, "record of " + std::to_string(words));
        if (!reader_.has(offset, std::size_t(words) * 2))
            reader_.fail(PictureError::Truncated, "record " + std::to_string(count) + " of " +
                                                      std::to_string(words) + " words at " +
                                                      std::to_string(offset));
        const std::size_t length = (std::size_t(words) - 3) * 2;
        if (length < smallestParameters(function))
            reader_.fail(PictureError::Corrupt, "record " + std::to_string(function) + " of only " +
                                                    std::to_string(length) + " bytes");
        largestRecord = std::max(largestRecord, words);
        record(offset + 6, length, function);
        if (isDrawing(function)) {
            ++work.drawingRecords;
            drawn_ = true;
        }
        offset += std::size_t(words) * 2;
    }
}

// Region parameters have a 22-byte fixed part whose word at 10 is the scan count; each scan takes
// 8 bytes plus 2 per side value. Two scans with 2 and 4 sides span 22 + 12 + 16 = 50 bytes and add
// 3 + 5 = 8 points.
void WmfChecker::region(std::size_t parameters, std::size_t length) {
    const std::size_t scans = reader_.u16(parameters + 10);
    std::size_t at = 22;
    for (std::size_t scan = 0; scan < scans; ++scan) {
        // The scan's first 6 bytes must be present before its side count is read at at.
        within(length, at + 6, "region scan");
        const std::size_t sides = reader_.u16(parameters + at);
        within(length, at + 8 + sides * 2, "region scan");
        at += 8 + sides * 2;
        addPoints(std::int64_t(sides) + 1);
    }
}

// Checks what each record's own counts claim against its parameter length, and tracks object
// slots, save depth, clip count and the first window origin; other functions pass with only the
// size checks done in check().
void WmfChecker::record(std::size_t parameters, std::size_t length, std::uint16_t function) {
    const auto u16 = [&](std::size_t at) { return reader_.u16(parameters + at); };
    switch (function) {
    case MetaSetWindowOrg:
        // Parameters are stored y first, then x.
        if (!drawn_ && !sawWindowOrigin) {
            windowY = reader_.i16(parameters);
            windowX = reader_.i16(parameters + 2);
            sawWindowOrigin = true;
        }
        break;
    case MetaCreatePalette:
    case MetaCreatePatternBrush:
    case MetaCreatePenIndirect:
    case MetaCreateFontIndirect:
    case MetaCreateBrushIndirect:
    case MetaCreateRegion:
    case MetaDibCreatePatternBrush: {
        const auto free = std::find(taken_.begin(), taken_.end(), false);
        // With every slot taken, a slot is appended and objects grows with it, so later selects of
        // that index pass object(); the table may grow to MostMetafileObjects - 1 slots.
        if (free == taken_.end()) {
            // libwmf has no room for it: the file names fewer objects than it makes.
            if (taken_.size() >= std::size_t(MostMetafileObjects - 1))
                reader_.fail(PictureError::TooLarge, "too many objects");
            taken_.push_back(true);
            objects = taken_.size();
        } else {
            *free = true;
        }
        // The palette's entry count is the word at 2, with 4 bytes per entry after a 4-byte start;
        // 3 entries need 16 bytes.
        if (function == MetaCreatePalette) within(length, 4 + std::uint64_t(u16(2)) * 4, "palette");
        if (function == MetaCreateRegion) region(parameters, length);
        if (function == MetaCreateFontIndirect) {
            // The face name must end within the record; libwmf copies it as a C string.
            const std::string_view name = reader_.slice(parameters + 18, length - 18);
            // An empty name area is let through; only a non-empty one must contain a zero byte.
            if (!name.empty() && name.find('\0') == std::string_view::npos)
                reader_.fail(PictureError::Corrupt, "a font name without end");
        }
        break;
    }
    case MetaSaveDc:
        if (++saved_ > MostSavedStates) reader_.fail(PictureError::TooLarge, "nested too deep");
        break;
    case MetaRestoreDc: {
        // A negative level is relative: with 3 saved, -1 leaves 2 and the result never drops below
        // 0. A positive level n leaves n - 1 saved, never more than now: with 3 saved, 2 leaves 1.
        // Level 0 leaves 0.
        const std::int16_t level = reader_.i16(parameters);
        saved_ = level < 0 ? std::max<std::int64_t>(0, saved_ + level)
                           : std::min<std::int64_t>(saved_, std::max(0, level - 1));
        break;
    }
    case MetaDeleteObject:
        // Range-checked first, so the slot write below stays inside taken_, whose size equals
        // objects.
        object(u16(0));
        taken_[u16(0)] = false;
        break;
    case MetaSelectObject:
    case MetaSelectPalette:
    case MetaSelectClipRegion:
    case MetaInvertRegion:
    case MetaPaintRegion:
        object(u16(0));
        // Among these cases only SelectClipRegion counts toward the clip limit.
        if (function == MetaSelectClipRegion && ++clips_ > MostClipRecords)
            reader_.fail(PictureError::TooLarge, "too many clipping records");
        break;
    case MetaFillRegion:
        // The two object indices at offsets 0 and 2 must both be in range.
        object(u16(0));
        object(u16(2));
        break;
    case MetaFrameRegion:
        object(u16(0));
        object(u16(2));
        break;
    case MetaExcludeClipRect:
    case MetaIntersectClipRect:
    case MetaOffsetClipRgn:
        if (++clips_ > MostClipRecords)
            reader_.fail(PictureError::TooLarge, "too many clipping records");
        break;
    case MetaPolygon:
    case MetaPolyline:
        // A count word, then 4 bytes per point (two 16-bit coordinates); 3 points need 2 + 12 = 14
        // bytes.
        within(length, 2 + std::uint64_t(u16(0)) * 4, "points");
        addPoints(u16(0));
        break;
    case MetaPolyPolygon: {
        // A polygon count, one point count per polygon, then every point. Two polygons of 3 and 4
        // points need 2 + 4 + 28 = 34 bytes and add 7 + 2 = 9 points, one extra per polygon.
        const std::uint64_t polygons = u16(0);
        within(length, 2 + polygons * 2, "polygons");
        std::uint64_t total = 0;
        for (std::uint64_t index = 0; index < polygons; ++index)
            total += u16(2 + index * 2);
        within(length, 2 + polygons * 2 + total * 4, "points");
        addPoints(std::int64_t(total + polygons));
        break;
    }
    case MetaTextOut:
        // The string is padded to an even byte count and followed by two 16-bit coordinates; 5
        // characters need 2 + 6 + 4 = 12 bytes. Each character counts as a point.
        within(length, 2 + (std::uint64_t(u16(0)) + 1) / 2 * 2 + 4, "text");
        addPoints(u16(0));
        break;
    case MetaExtTextOut: {
        // y, x, character count and options take bytes 0 to 7. An 8-byte rectangle follows only
        // when ETO_OPAQUE or ETO_CLIPPED is set, and then the characters.
        const std::uint64_t characters = u16(4);
        const std::uint16_t options = u16(6);
        const std::uint64_t box = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0;
        within(length, 8 + box + characters, "text");
        addPoints(std::int64_t(characters));
        break;
    }
    case MetaSetPalEntries:
    case MetaAnimatePalette:
        // The same layout as CreatePalette: an entry count at 2 and 4 bytes per entry after a
        // 4-byte start.
        within(length, 4 + std::uint64_t(u16(2)) * 4, "palette");
        break;
    case MetaEscape:
        // The word at 2 counts the escape's data bytes, which follow a 4-byte start.
        within(length, 4 + std::uint64_t(u16(2)), "escape");
        break;
    default:
        break;
    }
}

// Little-endian writes into the copy, for header fields rewritten once the records are in place.
void putU16(std::string& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[offset + index] = char(value >> (8 * index));
}

} // namespace

// Checks the whole file, then builds the copy: header, kept records and a fresh EOF. It then
// rewrites the size, object and largest-record fields, and works out the frame in points for a
// placeable file or in file units otherwise.
WmfPreparation prepareWmf(std::string_view bytes) {
    if (bytes.size() > MostMetafileBytes)
        throw PictureDecodeError(PictureError::TooLarge, "WMF: too large a file to draw");
    const ByteReader reader(bytes, "WMF");
    const bool placeable = reader.u32(0) == PlaceableKey;
    const std::size_t start = placeable ? PlaceableSize : 0;
    WmfChecker checker(bytes, start);
    const std::size_t end = checker.check();

    WmfPreparation preparation;
    preparation.work = checker.work;
    std::string& copy = preparation.bytes;
    copy.reserve(end);
    copy.assign(bytes.substr(0, start + HeaderSize));
    // Stops before the EOF record; check() has already accepted each record size, so this walk
    // lands exactly on end - 6.
    for (std::size_t offset = start + HeaderSize; offset < end - 6;) {
        const std::size_t size = std::size_t(reader.u32(offset)) * 2;
        // Flood fills are not drawn (they need the pixels already drawn), and libwmf refuses
        // the whole file over their size. A placeable file's mapping is its header's: the
        // anisotropic map mode writers such as Inkscape put in expects the viewport of the
        // program playing it, which libwmf lacks, and would draw everything into one point.
        const std::uint16_t function = reader.u16(offset + 4);
        if (function != MetaFloodFill && !(placeable && function == MetaSetMapMode))
            copy.append(bytes.substr(offset, size));
        offset += size;
    }
    // The EOF record as libwmf knows it, whatever size it claimed.
    copy.append("\x03\0\0\0\0\0", 6);
    // Header: file size in words, objects, largest record (with room to spare: libwmf reads
    // a record's parameters from a buffer of that size without looking at their count).
    putU32(copy, start + 6, std::uint32_t((copy.size() - start) / 2));
    // Can exceed the file's own count once check() has appended slots.
    putU16(copy, start + 10, std::uint16_t(checker.objects));
    putU32(copy, start + 12, checker.largestRecord + 64);

    // The placeable header holds the bounding box as four signed 16-bit values at 6 to 12, and
    // units per inch at 14.
    if (placeable) {
        std::uint16_t inch = reader.u16(14);
        // A zero units-per-inch would divide by zero below; 1440 takes its place, in the copy too.
        if (inch == 0) {
            inch = 1440;
            putU16(copy, 14, inch);
        }
        // libwmf's units are points; it takes away the window origin from every position.
        const double points = 72.0 / inch;
        const std::int16_t left = reader.i16(6), top = reader.i16(8);
        const std::int16_t right = reader.i16(10), bottom = reader.i16(12);
        // The frame starts at the box's top-left minus the window origin: a box from 100 to 2980
        // with origin 100 starts at 0 and is 144 points wide.
        const double originX = checker.sawWindowOrigin ? checker.windowX : 0;
        const double originY = checker.sawWindowOrigin ? checker.windowY : 0;
        preparation.frame = {
            (std::min(left, right) - originX) * points, (std::min(top, bottom) - originY) * points,
            std::abs(double(right) - left) * points, std::abs(double(bottom) - top) * points};
    } else {
        // Plain metafiles are drawn in their own units from the window origin on, and their
        // window extent is their size.
        std::size_t offset = start + HeaderSize;
        // Walks the original records up to EOF for the first SetWindowExt, whose y extent is at
        // record offset 6 and x extent at 8; without one, preparation.frame is left as
        // constructed.
        while (reader.has(offset, 10) && offset < end) {
            if (reader.u16(offset + 4) == MetaSetWindowExt) {
                preparation.frame = {0, 0, std::abs(double(reader.i16(offset + 8))),
                                     std::abs(double(reader.i16(offset + 6)))};
                break;
            }
            offset += std::size_t(reader.u32(offset)) * 2;
        }
    }
    return preparation;
}

} // namespace tomelet
