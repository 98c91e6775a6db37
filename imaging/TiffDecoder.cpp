/*
 * Decodes TIFF pictures held in memory through a libtiff that is loaded at run time and reached
 * only through `TiffFunctions`. `open` connects a `TiffSource` to libtiff: its read, seek and size
 * callbacks serve the byte view, and its error handler stores the first error message.
 * `readHeader` then gathers the size, depth, compression and alpha of the first page. `decode`
 * checks that the size is plausible against the byte count before it allocates, reads RGBA pixels
 * top-left first, and undoes libtiff's premultiplication. `readInfo` reuses `open` and
 * `readHeader` without reading pixels, and `fail` turns the source's `readShort` flag and stored
 * message into `Truncated` or `Corrupt`.
 */
#include "imaging/LateLibrary.h"
#include "imaging/PictureFormatDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace tomelet {
namespace {

// One list of the libtiff entry points, expanded three times: as pointer fields, as symbol names
// and as the step that stores what was found, so those three cannot drift apart.
#define TOMELET_TIFF_FUNCTIONS(X)                                                                  \
    X(TIFFClientOpenExt)                                                                           \
    X(TIFFClose)                                                                                   \
    X(TIFFGetField)                                                                                \
    X(TIFFGetFieldDefaulted)                                                                       \
    X(TIFFOpenOptionsAlloc)                                                                        \
    X(TIFFOpenOptionsFree)                                                                         \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                          \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                         \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                        \
    X(TIFFReadRGBAImageOriented)

struct TiffFunctions {
    TOMELET_TIFF_FUNCTIONS(TOMELET_LATE_POINTER)
};

// libtiff brings its codecs' libraries (zstd, LZMA, WebP, JBIG, LERC, ...) with it.
const TiffFunctions& tiffLibrary() {
    // A function-local static, so the library is loaded once on the first call, and C++ makes that
    // first initialisation thread-safe.
    static const LateLibrary<TiffFunctions> library(
        {"libtiff.so.6"}, {TOMELET_TIFF_FUNCTIONS(TOMELET_LATE_NAME)},
        [](TiffFunctions& functions, void* const* found) {
            TOMELET_TIFF_FUNCTIONS(TOMELET_LATE_TAKE)
        });
    return library.functions("TIFF");
}

// libtiff reads the picture through these procedures from memory, never from a file.
struct TiffSource {
    // A view, not a copy: the caller's bytes must outlive the TIFF handle, which keeps reading
    // through this source until it is closed.
    std::string_view bytes;
    // `seek` may move this past the end; `readBytes` then finds nothing available and copies zero
    // bytes.
    std::uint64_t position = 0;
    // Sticky: once any read comes up short it stays set, so a later failure is reported as
    // `Truncated` rather than `Corrupt`.
    bool readShort = false;
    // Holds only the first error message; later errors are dropped so the root cause survives.
    char message[256] = {};
};

// Copies as much as remains. Example: with 100 bytes, position 90 and size 16, 10 are available,
// 10 are copied, `readShort` is set, position becomes 100 and 10 is returned.
tmsize_t readBytes(thandle_t handle, void* data, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    if (size <= 0) return 0;
    const std::uint64_t available =
        source->position < source->bytes.size() ? source->bytes.size() - source->position : 0;
    const std::size_t count = std::min<std::uint64_t>(std::uint64_t(size), available);
    source->readShort = source->readShort || count < std::uint64_t(size);
    std::memcpy(data, source->bytes.data() + source->position, count);
    source->position += count;
    return tmsize_t(count);
}

// The file is opened read-only, so any write attempt reports zero bytes written.
tmsize_t refuseWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

// The offset is added to the start, the current position or the size, depending on `whence`.
// Example: `SEEK_END` with offset 0 on 100 bytes gives 100.
toff_t seek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    std::uint64_t base = whence == SEEK_CUR   ? source->position
                         : whence == SEEK_END ? source->bytes.size()
                                              : 0;
    source->position = base + offset;
    return source->position;
}

// There is nothing to release, since the bytes belong to the caller.
int closeSource(thandle_t) {
    return 0;
}
toff_t sizeOf(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}

// The prefix names the module, or "libtiff" when it is null, and the formatted text follows in the
// space left. Example: module "TIFFReadDirectory" gives "TIFFReadDirectory: <message>".
int recordError(TIFF*, void* userData, const char* module, const char* format, va_list arguments) {
    auto* source = static_cast<TiffSource*>(userData);
    if (source->message[0] == 0) {
        const int length = std::snprintf(source->message, sizeof source->message,
                                         "%s: ", module ? module : "libtiff");
        if (length > 0 && std::size_t(length) < sizeof source->message)
            std::vsnprintf(source->message + length, sizeof source->message - std::size_t(length),
                           format, arguments);
    }
    return 1;
}

// Warnings are dropped, so only errors reach the message that is thrown.
int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// `unique_ptr` never calls this for a null handle, so `TIFFClose` always gets an open TIFF.
struct TiffCloser {
    void operator()(TIFF* tiff) const { tiffLibrary().TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Falls back to "unreadable" when libtiff gave no message.
[[noreturn]] void fail(const TiffSource& source, PictureError code) {
    throw PictureDecodeError(code, std::string("TIFF: ") +
                                       (source.message[0] ? source.message : "unreadable"));
}

// Mode "rm" opens read-only and asks libtiff not to memory-map. The handlers get `&source` as user
// data, so the source must outlive the returned handle, because errors raised during later reads
// land there too.
TiffHandle open(TiffSource& source) {
    const TiffFunctions& library = tiffLibrary();
    TIFFOpenOptions* options = library.TIFFOpenOptionsAlloc();
    if (!options) throw std::bad_alloc();
    // No single buffer of libtiff's may exceed what our largest bitmap needs.
    library.TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaximumPicturePixels * 4));
    library.TIFFOpenOptionsSetErrorHandlerExtR(options, recordError, &source);
    library.TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &source);
    TiffHandle tiff(library.TIFFClientOpenExt("picture", "rm", &source, readBytes, refuseWrite,
                                              seek, closeSource, sizeOf, nullptr, nullptr,
                                              options));
    // The options are needed only while opening, so they are freed whether or not the open
    // succeeded.
    library.TIFFOpenOptionsFree(options);
    if (!tiff) fail(source, source.readShort ? PictureError::Truncated : PictureError::Corrupt);
    return tiff;
}

// The width and height stay 0 when their tags are missing, because they are read without defaults.
struct TiffHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerPixel = 0;
    bool hasAlpha = false;
    std::uint16_t compression = COMPRESSION_NONE;
};

// How many pixels one byte of image data can give at most: 1-bit pixels stored plainly give
// 8, PackBits runs 128 bytes of them, a fax-coded row needs about a bit, and the dictionary
// coders (LZW, Deflate) stay below 4096 to 1.
std::int64_t mostPixelsPerByte(const TiffHeader& header) {
    switch (header.compression) {
    case COMPRESSION_NONE:
        return 8;
    case COMPRESSION_PACKBITS:
        return 128 * 8;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_CCITTRLEW:
        return 8 * std::int64_t(header.width);
    default:
        return 4096 * 8;
    }
}

// A header claiming far more pixels than the file's bytes can make is refused before its
// bitmap is allocated; small pictures are always tried.
void refuseUnfoundedSize(const TiffHeader& header, std::size_t byteCount) {
    constexpr std::int64_t AlwaysTriedPixels = std::int64_t(1) << 20;
    // Example: 10000 × 10000 gives 100,000,000 pixels. An uncompressed file of 100,000 bytes can
    // give at most 800,000 of them, so it is refused as `Truncated`. Pictures of up to 1,048,576
    // pixels are never refused here.
    const std::int64_t pixels = std::int64_t(header.width) * header.height;
    if (pixels > AlwaysTriedPixels && pixels > std::int64_t(byteCount) * mostPixelsPerByte(header))
        throw PictureDecodeError(PictureError::Truncated, "TIFF: too little data for its size");
}

// `TIFFGetField` leaves the width and height untouched when they are absent. The defaulted reads
// fill in libtiff's tag defaults instead.
TiffHeader readHeader(TIFF* tiff) {
    const TiffFunctions& library = tiffLibrary();
    TiffHeader header;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, extraSampleCount = 0;
    std::uint16_t* extraSamples = nullptr;
    library.TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &header.width);
    library.TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &header.height);
    library.TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    library.TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    // Example: 8 bits in each of 3 samples gives 24.
    header.bitsPerPixel = bitsPerSample * samplesPerPixel;
    library.TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &header.compression);
    // Any extra sample counts as alpha, whatever kind the file declares.
    header.hasAlpha =
        library.TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraSampleCount, &extraSamples) == 1 &&
        extraSampleCount > 0;
    return header;
}

// TIFFReadRGBAImage premultiplies unassociated alpha; our bitmaps are not premultiplied.
void unpremultiply(Bitmap& bitmap) {
    // Rows are addressed through `row(y)`, and each pixel is 4 bytes with alpha last.
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* pixel = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 0 || alpha == 255) continue;
            // Example: alpha 128 with a stored channel of 64 gives (16320 + 64) / 128 = 128. `min`
            // clamps channels that exceed their alpha.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] =
                    std::uint8_t(std::min(255, (pixel[channel] * 255 + alpha / 2) / alpha));
        }
    }
}

// Matches the TIFF byte-order marks, "II" for little-endian and "MM" for big-endian, each followed
// by the value 42 in its own byte order.
bool sniff(std::string_view bytes) {
    return bytes.starts_with(std::string_view("II*\0", 4)) ||
           bytes.starts_with(std::string_view("MM\0*", 4));
}

// Only the first page is read: a publication shows one picture per file.
Picture decode(std::string_view bytes) {
    // Declared before `tiff`, so it is destroyed after the handle that reads through it.
    TiffSource source{bytes};
    TiffHandle tiff = open(source);
    const TiffHeader header = readHeader(tiff.get());
    // Runs before `allocateBitmap`, so a tiny file that claims a huge size never reaches the
    // allocation.
    refuseUnfoundedSize(header, bytes.size());
    Bitmap bitmap = allocateBitmap(header.width, header.height, "TIFF");
    // TIFFReadRGBAImage's packed pixels are R, G, B, A bytes in memory on little-endian
    // machines, which is our layout.
    static_assert(std::endian::native == std::endian::little);
    // The last argument makes libtiff stop at the first error. `ORIENTATION_TOPLEFT` makes row 0
    // of the bitmap the top row.
    if (!tiffLibrary().TIFFReadRGBAImageOriented(
            tiff.get(), header.width, header.height,
            reinterpret_cast<std::uint32_t*>(bitmap.pixels().data()), ORIENTATION_TOPLEFT, 1))
        fail(source, source.readShort ? PictureError::Truncated : PictureError::Corrupt);
    // Only images with an extra sample are unpremultiplied; opaque ones are left as read.
    if (header.hasAlpha) unpremultiply(bitmap);
    bitmap.setHasAlpha(header.hasAlpha);
    bitmap.setSourceBitsPerPixel(header.bitsPerPixel);
    return stillPicture(PictureFormat::Tiff, std::move(bitmap));
}

// Reads tags only: no pixels are decoded and no size plausibility check is made.
PictureInfo readInfo(std::string_view bytes) {
    TiffSource source{bytes};
    TiffHandle tiff = open(source);
    const TiffHeader header = readHeader(tiff.get());
    if (header.width == 0 || header.height == 0)
        throw PictureDecodeError(PictureError::Corrupt, "TIFF: no size");
    PictureInfo info;
    // Sizes are clamped to `MaximumPicturePixels` before the conversion to `int`.
    info.width = int(std::min<std::uint32_t>(header.width, MaximumPicturePixels));
    info.height = int(std::min<std::uint32_t>(header.height, MaximumPicturePixels));
    info.bitsPerPixel = header.bitsPerPixel;
    info.hasTransparency = header.hasAlpha;
    return info;
}

} // namespace

// Registers sniffing, decoding and header reading under the TIFF format.
const PictureFormatDecoder tiffDecoder{PictureFormat::Tiff, sniff, decode, readInfo};

} // namespace tomelet
