/*
 * Decodes a device-independent bitmap (the bytes after a BMP file header, or an icon's image) into
 * an RGBA Bitmap, or reads only its size and depth. Both entry points start with readHeader, which
 * checks the header and finds where the masks and palette lie. decodeDib then reads the palette
 * and picks where the pixels start. It refuses data too short for the claimed size before
 * allocating, then fills plain rows or run-length pairs, and icons take their AND mask last. Every
 * read goes through ByteReader, so short data throws Truncated.
 */
#include "imaging/DibReader.h"

#include "imaging/ByteReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace tomelet {
namespace {

// Values of the header's compression field; readHeader refuses any other value, and any of these
// paired with the wrong depth.
enum Compression : std::uint32_t {
    CompressionNone = 0,
    CompressionRle8 = 1,
    CompressionRle4 = 2,
    CompressionBitFields = 3,
    CompressionAlphaBitFields = 6,
};

// Header sizes that decide the layout: 12 is the core header with 16-bit sizes and 3-byte palette
// entries, 40 the header after which masks may follow, and 64 an OS/2 header.
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t Os2HeaderSize = 64;

// Sizes are held in 64 bits so that negating a height of -2^31, or multiplying the width by the
// bits per pixel, cannot overflow.
struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = CompressionNone;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
};

DibHeader readHeader(const ByteReader& reader, const DibLayout& layout) {
    DibHeader header;
    header.headerSize = reader.u32(0);
    if (header.headerSize == CoreHeaderSize) {
        header.width = reader.u16(4);
        header.height = reader.u16(6);
        header.bitsPerPixel = reader.u16(10);
        header.paletteEntrySize = 3;
    } else if (header.headerSize >= 16 && header.headerSize <= 256) {
        // Every later field is read from within the header, so the whole claimed header must be
        // present.
        reader.require(0, header.headerSize);
        header.width = reader.i32(4);
        const std::int64_t height = reader.i32(8);
        header.topDown = height < 0;
        header.height = height < 0 ? -height : height;
        header.bitsPerPixel = reader.u16(14);
        if (header.headerSize >= 20) header.compression = reader.u32(16);
        if (header.headerSize >= 36) header.coloursUsed = reader.u32(32);
        // OS/2 2.x headers reuse 3 and 4 for Huffman and RLE24, which we do not read.
        const bool os2 = header.headerSize == Os2HeaderSize ||
                         (header.headerSize < InfoHeaderSize && header.headerSize > CoreHeaderSize);
        // Refusing every value from 3 up also keeps OS/2 headers off the bit-field path below.
        if (os2 && header.compression >= CompressionBitFields)
            reader.fail(PictureError::Unsupported,
                        "OS/2 compression " + std::to_string(header.compression));
    } else {
        reader.fail(PictureError::Corrupt, "header size " + std::to_string(header.headerSize));
    }
    // An icon's stored height counts its colour rows and the AND mask rows after them.
    if (layout.isIcon) header.height /= 2;
    header.paletteOffset = header.headerSize;

    const bool bitFields = header.compression == CompressionBitFields ||
                           header.compression == CompressionAlphaBitFields;
    if (bitFields) {
        // Version 3 headers put the masks after the header; later versions inside it.
        const int maskCount = header.compression == CompressionAlphaBitFields ? 4 : 3;
        // For example, a 40-byte header with compression 3 has its masks at 40 to 51 and its
        // palette moved to 52; a 108-byte header holds them at 40 and keeps its palette at 108.
        const bool inHeader = header.headerSize >= InfoHeaderSize + 4 * std::size_t(maskCount);
        const std::size_t maskOffset = inHeader ? InfoHeaderSize : header.headerSize;
        for (int index = 0; index < maskCount; ++index)
            header.masks[std::size_t(index)] = reader.u32(maskOffset + 4 * std::size_t(index));
        // Headers of 56 bytes or more give an alpha mask even under compression 3.
        if (header.headerSize >= InfoHeaderSize + 16) header.masks[3] = reader.u32(52);
        if (!inHeader) header.paletteOffset += 4 * std::size_t(maskCount);
    } else if (header.bitsPerPixel == 16) {
        // Without masks, 16-bit pixels are 5-5-5 with the top bit unused, and 32-bit ones take
        // alpha from their top byte, which decodeDib ignores when it is zero everywhere.
        header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (header.bitsPerPixel == 32) {
        header.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    }

    switch (header.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        reader.fail(PictureError::Unsupported, std::to_string(header.bitsPerPixel) + " bits");
    }
    const bool rleFits = (header.compression == CompressionRle8 && header.bitsPerPixel == 8) ||
                         (header.compression == CompressionRle4 && header.bitsPerPixel == 4);
    const bool fieldsFit = bitFields && (header.bitsPerPixel == 16 || header.bitsPerPixel == 32);
    // RLE8 is read only at 8 bits, RLE4 only at 4, and bit fields only at 16 or 32.
    if (header.compression != CompressionNone && !rleFits && !fieldsFit)
        reader.fail(PictureError::Unsupported, "compression " + std::to_string(header.compression) +
                                                   " at " + std::to_string(header.bitsPerPixel) +
                                                   " bits");
    if (header.width <= 0 || header.height <= 0)
        reader.fail(PictureError::Corrupt,
                    "size " + std::to_string(header.width) + " x " + std::to_string(header.height));
    return header;
}

using Palette = std::vector<std::array<std::uint8_t, 3>>;

// Entries are stored blue, green, red (plus a fourth byte unless core) and kept as red, green,
// blue. A coloursUsed of 0 means all 2^bits entries. The count is capped by that, then by the
// entries that fit before the end of the bytes: a 4-bit picture with room for 10 keeps 10.
Palette readPalette(const ByteReader& reader, const DibHeader& header) {
    Palette palette;
    if (header.bitsPerPixel > 8) return palette;
    const std::size_t maximum = std::size_t(1) << header.bitsPerPixel;
    std::size_t count =
        header.coloursUsed == 0 ? maximum : std::min<std::size_t>(header.coloursUsed, maximum);
    // Some writers claim a full palette and store less; keep what is there.
    const std::size_t available =
        reader.size() > header.paletteOffset
            ? (reader.size() - header.paletteOffset) / header.paletteEntrySize
            : 0;
    count = std::min(count, available);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t offset = header.paletteOffset + index * header.paletteEntrySize;
        palette.push_back({reader.u8(offset + 2), reader.u8(offset + 1), reader.u8(offset)});
    }
    return palette;
}

void putIndex(Bitmap& bitmap, int x, int y, std::size_t index, const Palette& palette) {
    std::uint8_t* pixel = bitmap.pixel(x, y);
    // An index past the palette leaves the colour bytes as they were, black in a fresh bitmap, yet
    // the pixel still becomes opaque.
    if (index < palette.size()) std::copy(palette[index].begin(), palette[index].end(), pixel);
    pixel[3] = 255;
}

struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the mask's lowest set bit and bits its count of set bits: 0x03E0 gives shift 5 and
    // 5 bits.
    explicit Channel(std::uint32_t bitMask)
        : mask(bitMask), shift(bitMask ? std::countr_zero(bitMask) : 0),
          bits(std::popcount(bitMask)) {}
    // Fewer than 8 bits are widened by repeating them (5 bits abcde give abcdeabc), so full
    // and empty stay 255 and 0.
    std::uint8_t scale(std::uint32_t value, std::uint8_t whenAbsent) const {
        if (bits == 0) return whenAbsent;
        const std::uint32_t field = (value & mask) >> shift;
        // Wider fields keep their top 8 bits: a 10-bit 1023 gives 255.
        if (bits >= 8) return std::uint8_t(field >> (bits - 8));
        std::uint32_t widened = field;
        int width = bits;
        // For example a 5-bit field 10110 becomes 1011010110, and dropping the two extra bits
        // gives 10110101, 181.
        for (; width < 8; width += bits)
            widened = (widened << bits) | field;
        return std::uint8_t(widened >> (width - 8));
    }
};

std::size_t rowStride(const DibHeader& header) {
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so 3 words, 12
    // bytes.
    return std::size_t((header.width * header.bitsPerPixel + 31) / 32) * 4;
}

// The rows as they come in the data (bottom-up unless the header says otherwise).
int bitmapRow(const DibHeader& header, std::int64_t storedRow) {
    // In a bottom-up picture 10 rows high, stored row 0 lands at y 9.
    return int(header.topDown ? storedRow : header.height - 1 - storedRow);
}

// Returns whether any alpha byte was non-zero.
bool decodeUncompressed(const ByteReader& reader, const DibHeader& header, const Palette& palette,
                        std::size_t pixelOffset, Bitmap& bitmap) {
    const std::size_t stride = rowStride(header);
    const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]),
        alpha(header.masks[3]);
    bool anyAlpha = false;
    for (std::int64_t stored = 0; stored < header.height; ++stored) {
        const std::string_view row =
            reader.slice(pixelOffset + std::size_t(stored) * stride, stride);
        const auto byte = [&](std::size_t offset) { return std::uint8_t(row[offset]); };
        const int y = bitmapRow(header, stored);
        for (int x = 0; x < int(header.width); ++x) {
            std::uint8_t* pixel = bitmap.pixel(x, y);
            switch (header.bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = std::size_t(x) * std::size_t(header.bitsPerPixel);
                // Indices are packed from the high bits: at 4 bits, x 3 starts at bit 12, in byte
                // 1 with shift 0, the low nibble.
                const int shift = 8 - header.bitsPerPixel - int(bit % 8);
                const std::size_t index =
                    (byte(bit / 8) >> shift) & ((1 << header.bitsPerPixel) - 1);
                putIndex(bitmap, x, y, index, palette);
                break;
            }
            case 24:
                pixel[0] = byte(std::size_t(x) * 3 + 2);
                pixel[1] = byte(std::size_t(x) * 3 + 1);
                pixel[2] = byte(std::size_t(x) * 3);
                pixel[3] = 255;
                break;
            // 16- and 32-bit pixels are little-endian values split by the masks; with no alpha
            // mask the pixel is opaque.
            default: {
                const std::size_t offset = std::size_t(x) * std::size_t(header.bitsPerPixel / 8);
                std::uint32_t value = byte(offset) | (byte(offset + 1) << 8);
                if (header.bitsPerPixel == 32)
                    value |= (std::uint32_t(byte(offset + 2)) << 16) |
                             (std::uint32_t(byte(offset + 3)) << 24);
                pixel[0] = red.scale(value, 0);
                pixel[1] = green.scale(value, 0);
                pixel[2] = blue.scale(value, 0);
                pixel[3] = alpha.scale(value, 255);
                // Only a real alpha mask counts, so 16-bit pixels without one never report alpha.
                anyAlpha = anyAlpha || (alpha.bits && pixel[3] != 0);
            }
            }
        }
    }
    return anyAlpha;
}

// Returns whether some pixels were skipped (left transparent).
bool decodeRle(const ByteReader& reader, const DibHeader& header, const Palette& palette,
               std::size_t offset, Bitmap& bitmap) {
    const bool fourBits = header.compression == CompressionRle4;
    // stored counts rows in data order; it and x only grow, as deltas are unsigned.
    std::int64_t x = 0, stored = 0;
    std::int64_t written = 0;
    const auto put = [&](std::size_t index) {
        // Pixels past the row's width or below the last row are dropped, but x still advances.
        if (x < header.width && stored < header.height) {
            putIndex(bitmap, int(x), bitmapRow(header, stored), index, palette);
            ++written;
        }
        ++x;
    };
    // Data that ends before the last row or an end-of-bitmap pair makes u8 throw Truncated.
    while (stored < header.height) {
        const std::uint8_t count = reader.u8(offset);
        const std::uint8_t value = reader.u8(offset + 1);
        offset += 2;
        // A count above 0 repeats value, whose nibbles alternate in RLE4; a count of 0 makes value
        // an escape: 0 ends the row, 1 the bitmap, 2 moves right and down by the next two bytes, 3
        // or more starts that many literal pixels.
        if (count > 0) {
            for (int index = 0; index < count; ++index)
                put(fourBits ? (index % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++stored;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            x += reader.u8(offset);
            stored += reader.u8(offset + 1);
            offset += 2;
        } else {
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            const std::string_view literal = reader.slice(offset, bytes);
            for (int index = 0; index < value; ++index) {
                const std::uint8_t byte =
                    std::uint8_t(literal[std::size_t(fourBits ? index / 2 : index)]);
                put(fourBits ? (index % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
            }
            // Literals are padded to an even byte count: 5 RLE4 pixels take 3 bytes and advance 4.
            offset += (bytes + 1) & ~std::size_t(1);
        }
    }
    // Pixels never written, through deltas or early ends, stay transparent, so the bitmap then
    // reports alpha.
    return written < header.width * header.height;
}

void applyAndMask(const ByteReader& reader, const DibHeader& header, std::size_t maskOffset,
                  Bitmap& bitmap) {
    // One bit a pixel, rows padded to 32-bit words in the same row order as the colours; a set bit
    // makes the pixel transparent.
    const std::size_t stride = std::size_t((header.width + 31) / 32) * 4;
    // Requiring the whole mask first means a short one throws before any alpha changes.
    reader.require(maskOffset, stride * std::size_t(header.height));
    for (std::int64_t stored = 0; stored < header.height; ++stored) {
        const std::string_view row =
            reader.slice(maskOffset + std::size_t(stored) * stride, stride);
        const int y = bitmapRow(header, stored);
        for (int x = 0; x < int(header.width); ++x)
            if ((std::uint8_t(row[std::size_t(x) / 8]) >> (7 - x % 8)) & 1)
                bitmap.pixel(x, y)[3] = 0;
    }
}

} // namespace

Bitmap decodeDib(std::string_view dib, const DibLayout& layout) {
    const ByteReader reader(dib, layout.isIcon ? "icon" : "BMP");
    const DibHeader header = readHeader(reader, layout);
    const Palette palette = readPalette(reader, header);
    if (header.bitsPerPixel <= 8 && palette.empty())
        reader.fail(PictureError::Truncated, "the palette is missing");
    const std::size_t afterPalette =
        header.paletteOffset + palette.size() * header.paletteEntrySize;
    // Without an offset from the caller, the pixels follow the palette.
    const std::size_t pixelOffset = layout.pixelOffset.value_or(afterPalette);
    const bool rle = header.compression == CompressionRle8 || header.compression == CompressionRle4;
    if (!rle) reader.require(pixelOffset, rowStride(header) * std::size_t(header.height));
    // Run-length data draws at most 255 pixels a byte, or skips 255 rows in four; a header
    // claiming more than that is refused before its bitmap is allocated.
    constexpr std::int64_t MostRlePixelsPerByte = 255 * 64;
    // For example 100 bytes of run-length data allow at most 101 x 16320 = 1,648,320 pixels, so a
    // 2000 x 1000 header is refused.
    if (rle && header.width * header.height >
                   std::int64_t(reader.rest(pixelOffset).size() + 1) * MostRlePixelsPerByte)
        reader.fail(PictureError::Truncated, "too little run-length data for its size");

    Bitmap bitmap = allocateBitmap(header.width, header.height, layout.isIcon ? "icon" : "BMP");
    bitmap.setSourceBitsPerPixel(header.bitsPerPixel);
    if (rle) {
        bitmap.setHasAlpha(decodeRle(reader, header, palette, pixelOffset, bitmap));
        return bitmap;
    }
    const bool anyAlpha = decodeUncompressed(reader, header, palette, pixelOffset, bitmap);
    // A 32-bit picture whose alpha bytes are all 0 was written by a program that ignores
    // them: it is opaque, not invisible.
    if (header.masks[3] && !anyAlpha)
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.pixel(x, y)[3] = 255;
    bitmap.setHasAlpha(anyAlpha);
    // Icons with their own alpha ignore the AND mask, which follows the colour rows; every icon
    // reports alpha either way.
    if (layout.isIcon) {
        if (!anyAlpha)
            applyAndMask(reader, header,
                         pixelOffset + rowStride(header) * std::size_t(header.height), bitmap);
        bitmap.setHasAlpha(true);
    }
    return bitmap;
}

PictureInfo readDibInfo(std::string_view dib, const DibLayout& layout) {
    const ByteReader reader(dib, layout.isIcon ? "icon" : "BMP");
    const DibHeader header = readHeader(reader, layout);
    PictureInfo info;
    // Clamped so the int casts cannot overflow: a top-down height of 2^31 becomes 2^25.
    info.width = int(std::min<std::int64_t>(header.width, MaximumPicturePixels));
    info.height = int(std::min<std::int64_t>(header.height, MaximumPicturePixels));
    info.bitsPerPixel = header.bitsPerPixel;
    // Judged from the header alone, unlike decodeDib, which checks the alpha bytes: a 40-byte
    // 32-bit header has the default alpha mask yet reports none.
    info.hasTransparency = layout.isIcon || (header.bitsPerPixel == 32 && header.masks[3] != 0 &&
                                             header.headerSize > InfoHeaderSize);
    return info;
}

} // namespace tomelet
