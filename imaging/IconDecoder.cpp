/*
 * Reads the ICO and CUR formats: a directory of image entries, each holding either a PNG or a DIB.
 * readEntries checks the directory, slices each entry's bytes, reads the size and depth from the
 * embedded image's own header, and sorts the entries best first. decodeIcons turns every entry
 * into a frame in that order, and readIconInfo reports only the first. The two decoders at the end
 * differ only in the type word their sniff test expects.
 */
#include "imaging/ByteReader.h"
#include "imaging/DibReader.h"

#include <algorithm>
#include <vector>

namespace tomelet {
namespace {

constexpr std::size_t DirectoryHeaderSize = 6;
constexpr std::size_t DirectoryEntrySize = 16;

// One directory entry: the sizes come from the embedded image's header, and data views the input
// bytes, so it is valid only while they are.
struct IconEntry {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::string_view data;
};

std::string_view nameOf(PictureFormat format) {
    return format == PictureFormat::Cur ? "CUR" : "ICO";
}

// Bytes 0–1 and 3 must be zero, byte 2 must be the type (1 for icoDecoder, 2 for curDecoder), and
// the 16-bit count at bytes 4–5 must not be zero; for example, 00 00 01 00 02 00 passes for an
// icon.
bool hasSignature(std::string_view bytes, char type) {
    return bytes.size() >= DirectoryHeaderSize && bytes[0] == 0 && bytes[1] == 0 &&
           bytes[2] == type && bytes[3] == 0 && (bytes[4] != 0 || bytes[5] != 0);
}

bool isPng(std::string_view data) {
    return pngDecoder.sniff(data);
}

// The entries, best first: most pixels, then most bits a pixel.
std::vector<IconEntry> readEntries(std::string_view bytes, PictureFormat format) {
    const ByteReader reader(bytes, nameOf(format));
    const std::size_t count = reader.u16(4);
    // The whole directory must lie within the bytes before any entry is read; for example, 3
    // entries need 6 + 48 = 54 bytes.
    reader.require(DirectoryHeaderSize, count * DirectoryEntrySize);
    std::vector<IconEntry> entries;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t offset = DirectoryHeaderSize + index * DirectoryEntrySize;
        IconEntry entry;
        // 0 stands for 256; the image's own header is believed over the directory.
        entry.width = reader.u8(offset) ? reader.u8(offset) : 256;
        entry.height = reader.u8(offset + 1) ? reader.u8(offset + 1) : 256;
        const std::uint32_t size = reader.u32(offset + 8);
        const std::uint32_t dataOffset = reader.u32(offset + 12);
        entry.data = reader.slice(dataOffset, size);
        // Each entry's data is sniffed separately, so one file may mix PNG and DIB images.
        const PictureInfo info = isPng(entry.data) ? pngDecoder.readInfo(entry.data)
                                                   : readDibInfo(entry.data, {true, {}});
        entry.width = info.width;
        entry.height = info.height;
        entry.bitsPerPixel = info.bitsPerPixel;
        entries.push_back(entry);
    }
    // Reported as Corrupt, so front() in readIconInfo is only reached with at least one entry.
    if (entries.empty()) reader.fail(PictureError::Corrupt, "the directory is empty");
    // The sort is stable, so entries with equal pixels and depth keep their directory order; 48x48
    // at 8 bits (2304 pixels) goes before 32x32 at 32 bits (1024).
    std::stable_sort(entries.begin(), entries.end(), [](const IconEntry& a, const IconEntry& b) {
        // Products are taken in 64 bits so that two large header sizes cannot overflow int.
        const std::int64_t pixelsA = std::int64_t(a.width) * a.height;
        const std::int64_t pixelsB = std::int64_t(b.width) * b.height;
        return pixelsA != pixelsB ? pixelsA > pixelsB : a.bitsPerPixel > b.bitsPerPixel;
    });
    return entries;
}

Picture decodeIcons(std::string_view bytes, PictureFormat format) {
    Picture picture;
    picture.format = format;
    for (const IconEntry& entry : readEntries(bytes, format)) {
        Bitmap bitmap = isPng(entry.data)
                            ? std::move(pngDecoder.decode(entry.data).frames[0].bitmap)
                            : decodeDib(entry.data, {true, {}});
        // Every frame is marked as having alpha, whatever the entry's own format says.
        bitmap.setHasAlpha(true);
        picture.frames.push_back(wholePictureFrame(std::move(bitmap)));
    }
    return picture;
}

PictureInfo readIconInfo(std::string_view bytes, PictureFormat format) {
    const IconEntry best = readEntries(bytes, format).front();
    PictureInfo info;
    info.width = best.width;
    info.height = best.height;
    info.bitsPerPixel = best.bitsPerPixel;
    // Set for every icon and cursor, whatever the chosen image holds.
    info.hasTransparency = true;
    return info;
}

} // namespace

const PictureFormatDecoder icoDecoder{
    PictureFormat::Ico, [](std::string_view bytes) { return hasSignature(bytes, 1); },
    [](std::string_view bytes) { return decodeIcons(bytes, PictureFormat::Ico); },
    [](std::string_view bytes) { return readIconInfo(bytes, PictureFormat::Ico); }};

const PictureFormatDecoder curDecoder{
    PictureFormat::Cur, [](std::string_view bytes) { return hasSignature(bytes, 2); },
    [](std::string_view bytes) { return decodeIcons(bytes, PictureFormat::Cur); },
    [](std::string_view bytes) { return readIconInfo(bytes, PictureFormat::Cur); }};

} // namespace tomelet
