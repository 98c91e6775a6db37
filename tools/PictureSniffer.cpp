/*
 * Reads a picture's format, size and transparency from its header bytes without decoding it.
 * sniffPicture picks a reader by the leading signature. PNG, GIF, BMP and JPEG have their own
 * readers, which walk only as far as needed and bound every read by the buffer size. Anything else
 * goes to the image library's info reader and is accepted only for a fixed list of formats. Every
 * path ends in makeFacts, which turns sizes outside 1 to the largest int32 into no result.
 */
#include "tools/PictureSniffer.h"

#include "imaging/LoadPicture.h"

#include <cstddef>
#include <limits>

namespace tomelet {
namespace {

constexpr std::string_view PngSignature = "\x89PNG\r\n\x1a\n";

// Bytes are read as unsigned so values above 0x7F do not sign-extend. Callers make sure the
// position is in range.
std::uint32_t byteAt(std::string_view bytes, std::size_t position) {
    return static_cast<unsigned char>(bytes[position]);
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t position) {
    return byteAt(bytes, position) << 8 | byteAt(bytes, position + 1);
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t position) {
    return bigEndian16(bytes, position) << 16 | bigEndian16(bytes, position + 2);
}

std::uint32_t littleEndian16(std::string_view bytes, std::size_t position) {
    return byteAt(bytes, position) | byteAt(bytes, position + 1) << 8;
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t position) {
    return littleEndian16(bytes, position) | littleEndian16(bytes, position + 2) << 16;
}

std::optional<PictureFacts> makeFacts(std::string_view format, std::int64_t width,
                                      std::int64_t height, bool transparent) {
    // The range check runs on 64-bit values, so a header value such as 0x80000000 is rejected
    // rather than wrapping to a negative int32.
    constexpr std::int64_t Largest = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width > Largest || height > Largest) return std::nullopt;
    return PictureFacts{format, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                        transparent};
}

std::optional<PictureFacts> sniffPng(std::string_view bytes) {
    // That is 8 signature bytes, 8 for the first chunk's length and type, and 13 of IHDR data.
    // These 29 bytes hold the width at offset 16, the height at 20 and the colour type at 25.
    constexpr std::size_t HeaderEnd = 8 + 8 + 13;
    if (bytes.size() < HeaderEnd || bytes.substr(12, 4) != "IHDR" || bigEndian32(bytes, 8) != 13)
        return std::nullopt;
    const std::uint32_t colourType = byteAt(bytes, 25);
    bool transparent = colourType == 4 || colourType == 6; // grey or colour with alpha
    // tRNS must come before the image data; a cut-off chunk list ends the search.
    for (std::size_t position = 8; !transparent && bytes.size() - position >= 8;) {
        // The length is widened to 64 bits so length + 12 cannot overflow. The 12 covers the
        // length, type and CRC fields, e.g. IHDR with length 13 moves the position from 8 to 33.
        const std::uint64_t length = bigEndian32(bytes, position);
        const std::string_view type = bytes.substr(position + 4, 4);
        if (type == "IDAT" || type == "IEND") break;
        transparent = type == "tRNS";
        if (length + 12 > bytes.size() - position) break;
        position += static_cast<std::size_t>(length) + 12;
    }
    return makeFacts("PNG", bigEndian32(bytes, 16), bigEndian32(bytes, 20), transparent);
}

// Skips a chain of GIF data sub-blocks; false when the bytes end inside it.
bool skipGifSubBlocks(std::string_view bytes, std::size_t& position) {
    while (position < bytes.size()) {
        // Each sub-block starts with a size byte and a zero size ends the chain, e.g. 03 followed
        // by three bytes and then 00 advances five bytes.
        const std::size_t size = byteAt(bytes, position++);
        if (size == 0) return true;
        if (size > bytes.size() - position) return false;
        position += size;
    }
    return false;
}

bool skipGifColourTable(std::string_view bytes, std::size_t& position, std::uint32_t flags) {
    if ((flags & 0x80) == 0) return true;
    // The low three flag bits n give 2^(n+1) colours of 3 bytes each, so n = 7 means 3 << 8 = 768
    // bytes and n = 0 means 6.
    const std::size_t size = 3u << ((flags & 7) + 1);
    if (size > bytes.size() - position) return false;
    position += size;
    return true;
}

// Any frame's graphic control extension may name a transparent colour; the walk stops
// at the trailer or at the first damaged block, keeping what it found so far.
bool gifHasTransparentColour(std::string_view bytes) {
    // The 13-byte header is the signature and the logical screen descriptor, and its flags at
    // offset 10 tell whether a global colour table follows. sniffGif has already checked that the
    // 13 bytes are there.
    std::size_t position = 13;
    if (!skipGifColourTable(bytes, position, byteAt(bytes, 10))) return false;
    while (position < bytes.size()) {
        const std::uint32_t introducer = byteAt(bytes, position);
        if (introducer == 0x21) {
            // An extension needs its introducer, its label and at least the first sub-block size
            // byte.
            if (bytes.size() - position < 3) return false;
            const std::uint32_t label = byteAt(bytes, position + 1);
            position += 2;
            // In a graphic control extension (label 0xF9), the packed byte after the block size
            // holds the transparent-colour flag in bit 0. The size check makes sure that byte is
            // present.
            if (label == 0xF9 && byteAt(bytes, position) >= 1 && bytes.size() - position >= 2 &&
                (byteAt(bytes, position + 1) & 1) != 0)
                return true;
            if (!skipGifSubBlocks(bytes, position)) return false;
        } else if (introducer == 0x2C) {
            // An image descriptor is 10 bytes with its flags in the last one. Its local colour
            // table and the code-size byte come before the image data sub-blocks.
            if (bytes.size() - position < 11) return false;
            const std::uint32_t flags = byteAt(bytes, position + 9);
            position += 10;
            if (!skipGifColourTable(bytes, position, flags) || position >= bytes.size())
                return false;
            ++position; // the LZW minimum code size
            if (!skipGifSubBlocks(bytes, position)) return false;
        } else {
            // Any other byte, including the trailer, ends the walk with no transparency found.
            return false;
        }
    }
    return false;
}

std::optional<PictureFacts> sniffGif(std::string_view bytes) {
    if (bytes.size() < 13) return std::nullopt;
    return makeFacts("GIF", littleEndian16(bytes, 6), littleEndian16(bytes, 8),
                     gifHasTransparentColour(bytes));
}

std::optional<PictureFacts> sniffBmp(std::string_view bytes) {
    if (bytes.size() < 18) return std::nullopt;
    // The info header size at offset 14 chooses the layout. A size of 12 means 16-bit sizes at 18
    // and 20, and 16 or more means signed 32-bit sizes at 18 and 22.
    const std::uint32_t infoSize = littleEndian32(bytes, 14);
    if (infoSize == 12) { // the old OS/2 core header with 16-bit sizes
        if (bytes.size() < 22) return std::nullopt;
        return makeFacts("BMP", littleEndian16(bytes, 18), littleEndian16(bytes, 20), false);
    }
    if (infoSize < 16 || bytes.size() < 26) return std::nullopt;
    const auto width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
    // A negative height stores the rows top-down.
    const std::int64_t height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
    // A height of -100 gives 100, and -2147483648 becomes 2147483648 in 64 bits, which makeFacts
    // rejects. A negative width is passed on as is and is rejected there too.
    return makeFacts("BMP", width, height < 0 ? -height : height, false);
}

bool isStartOfFrame(std::uint32_t marker) {
    // C4, C8 and CC share the range but are tables and a reserved code, not frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureFacts> sniffJpeg(std::string_view bytes) {
    // The walk starts past the two start-of-image bytes that sniffPicture has matched.
    std::size_t position = 2;
    while (position < bytes.size()) {
        if (byteAt(bytes, position) != 0xFF) return std::nullopt;
        while (position < bytes.size() && byteAt(bytes, position) == 0xFF)
            ++position; // fill bytes
        if (position >= bytes.size()) return std::nullopt;
        const std::uint32_t marker = byteAt(bytes, position++);
        // The TEM marker, the restart markers D0 to D7 and a repeated start-of-image D8 carry no
        // length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        // End of image or start of scan before any frame header means the size cannot be found.
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // no frame before the data
        if (bytes.size() - position < 2) return std::nullopt;
        const std::size_t length = bigEndian16(bytes, position);
        // The length counts its own two bytes, so anything below 2 is damaged, and the whole
        // segment must lie inside the buffer.
        if (length < 2 || length > bytes.size() - position) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (length < 7) return std::nullopt;
            // After the length come 1 precision byte, the height at +3 and the width at +5, which
            // is why at least 7 bytes are needed.
            return makeFacts("JPEG", bigEndian16(bytes, position + 5),
                             bigEndian16(bytes, position + 3), false);
        }
        position += length;
    }
    return std::nullopt;
}

// The formats the packer has no header reader of its own for, from the image library's.
std::optional<PictureFacts> otherPictureFacts(std::string_view bytes) {
    // Only these library formats are accepted; any other format the library reports gives no
    // result here.
    static constexpr std::pair<PictureFormat, std::string_view> Names[] = {
        {PictureFormat::Tiff, "TIFF"}, {PictureFormat::Pcx, "PCX"}, {PictureFormat::Tga, "TGA"},
        {PictureFormat::Ico, "ICO"},   {PictureFormat::Cur, "CUR"}, {PictureFormat::Wmf, "WMF"},
        {PictureFormat::Emf, "EMF"}};
    const PictureInfoResult read = readPictureInfo(bytes);
    if (!read.succeeded() || read.info.width <= 0 || read.info.height <= 0) return std::nullopt;
    for (const auto& [format, name] : Names)
        if (format == read.info.format)
            return makeFacts(name, read.info.width, read.info.height, read.info.hasTransparency);
    return std::nullopt;
}

} // namespace

std::optional<PictureFacts> sniffPicture(std::string_view bytes) {
    if (bytes.starts_with(PngSignature)) return sniffPng(bytes);
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return sniffGif(bytes);
    if (bytes.starts_with("BM")) return sniffBmp(bytes);
    if (bytes.starts_with("\xFF\xD8")) return sniffJpeg(bytes);
    return otherPictureFacts(bytes);
}

} // namespace tomelet
