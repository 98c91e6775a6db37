/*
 * Decodes GIF pictures and reads their size and transparency through libgif, which is loaded at
 * run time and reads from memory through readBytes. decode walks the records in order. Extensions
 * fill a FrameControl that applies only to the next image. Each image is drawn onto one full-size
 * canvas, which every frame then carries, and the frame's disposal mode changes that canvas before
 * the next frame. Transparency is decided across all frames and then set on every frame. readInfo
 * stops at the first record that is not an extension, and gifDecoder ties sniff, decode and
 * readInfo to the GIF format.
 */
#include "imaging/LateLibrary.h"
#include "imaging/PictureFormatDecoder.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace tomelet {
namespace {

// An X-macro naming each libgif function used here. It is expanded three times with different
// LateLibrary macros, so the struct, the name list and the lambda stay in step.
#define TOMELET_GIF_FUNCTIONS(X)                                                                   \
    X(DGifCloseFile)                                                                               \
    X(DGifExtensionToGCB)                                                                          \
    X(DGifGetExtension)                                                                            \
    X(DGifGetExtensionNext)                                                                        \
    X(DGifGetImageDesc)                                                                            \
    X(DGifGetLine)                                                                                 \
    X(DGifGetRecordType)                                                                           \
    X(DGifOpen)                                                                                    \
    X(GifErrorString)

struct GifFunctions {
    TOMELET_GIF_FUNCTIONS(TOMELET_LATE_POINTER)
};

// A static local, built on the first call and reused afterwards; every libgif call in this file
// goes through it.
const GifFunctions& gifLibrary() {
    static const LateLibrary<GifFunctions> library({"libgif.so.7"},
                                                   {TOMELET_GIF_FUNCTIONS(TOMELET_LATE_NAME)},
                                                   [](GifFunctions& functions, void* const* found) {
                                                       TOMELET_GIF_FUNCTIONS(TOMELET_LATE_TAKE)
                                                   });
    return library.functions("GIF");
}

// Every frame is kept composed at the full picture size, so an animation's frames together
// are bounded too: a tiny file of many small frames must not make gigabytes of canvases.
constexpr std::int64_t MaximumAnimationPixels = std::int64_t(1) << 26;

// Browsers show frames with no delay (or 10 ms) at 100 ms, and authors made their GIFs
// for that speed.
constexpr int ShortestDelayMilliseconds = 20;
constexpr int DelayForTooShort = 100;

// position never exceeds bytes.size(), because readBytes advances it by at most what is left.
struct GifSource {
    std::string_view bytes;
    std::size_t position = 0;
};

// The callback libgif calls for input. It copies up to length bytes, fewer near the end and none
// once everything is used; a negative length is treated as 0.
int readBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t count =
        std::min(std::size_t(std::max(length, 0)), source->bytes.size() - source->position);
    std::memcpy(data, source->bytes.data() + source->position, count);
    source->position += count;
    return int(count);
}

// Close errors are ignored, since the handle is being discarded.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        gifLibrary().DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// A read failure or an early end maps to Truncated, and every other code to Corrupt; a null error
// string becomes "unreadable".
[[noreturn]] void fail(int error) {
    const bool truncated = error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON;
    const char* text = gifLibrary().GifErrorString(error);
    throw PictureDecodeError(truncated ? PictureError::Truncated : PictureError::Corrupt,
                             std::string("GIF: ") + (text ? text : "unreadable"));
}

// The handle keeps a pointer to source, so source must outlive it; decode and readInfo declare
// source first, so it is destroyed last.
GifHandle open(GifSource& source) {
    int error = 0;
    GifHandle gif(gifLibrary().DGifOpen(&source, readBytes, &error));
    if (!gif) fail(error);
    return gif;
}

// Sets the rectangle to all-zero RGBA, 4 bytes per pixel; callers pass a rectangle already clamped
// to the canvas.
void clearArea(Bitmap& canvas, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        std::fill(canvas.pixel(left, y), canvas.pixel(left, y) + std::size_t(right - left) * 4, 0);
}

bool sniff(std::string_view bytes) {
    return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

// What the extensions before a frame said about it.
struct FrameControl {
    // The values used when no graphics control extension precedes a frame: unspecified disposal, a
    // delay of 0 and no transparent index.
    GraphicsControlBlock block{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
};

// Reads one extension: a graphic control block into `control`, a NETSCAPE2.0 loop count
// into `loopCount` (times played); the others are skipped.
void readExtension(GifFileType* gif, FrameControl& control, int& loopCount) {
    // Only an extension's first block is decoded as its header; later sub-blocks are examined only
    // for the loop count.
    int function = 0;
    GifByteType* block = nullptr;
    if (gifLibrary().DGifGetExtension(gif, &function, &block) != GIF_OK) fail(gif->Error);
    bool netscape = false;
    bool first = true;
    while (block) {
        if (function == GRAPHICS_EXT_FUNC_CODE && first)
            gifLibrary().DGifExtensionToGCB(block[0], block + 1, &control.block);
        // An application extension's first block is its identifier. Only later sub-blocks after a
        // NETSCAPE2.0 identifier, whose first data byte is 1, carry the repeat count, stored
        // little-endian in the next two bytes.
        if (function == APPLICATION_EXT_FUNC_CODE && first)
            netscape = block[0] == 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
        else if (netscape && block[0] >= 3 && block[1] == 1) {
            // The extension counts the repeats after the first play; 0 repeats for ever.
            const int repeats = block[2] | (block[3] << 8);
            // For example, 2 repeats gives 3 plays.
            loopCount = repeats == 0 ? 0 : repeats + 1;
        }
        first = false;
        if (gifLibrary().DGifGetExtensionNext(gif, &block) != GIF_OK) fail(gif->Error);
    }
}

// The rows of a frame in the order they are stored.
std::vector<int> storedRowOrder(int height, bool interlaced) {
    // With height 5 and interlacing, the order is 0, 4, 2, 1, 3.
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr int Starts[] = {0, 4, 2, 1};
    constexpr int Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Starts[pass]; y < height; y += Steps[pass])
            rows.push_back(y);
    return rows;
}

// Any libgif disposal code not listed becomes Unspecified.
FrameDisposal disposalOf(int mode) {
    switch (mode) {
    case DISPOSE_DO_NOT:
        return FrameDisposal::Keep;
    case DISPOSE_BACKGROUND:
        return FrameDisposal::RestoreBackground;
    case DISPOSE_PREVIOUS:
        return FrameDisposal::RestorePrevious;
    default:
        return FrameDisposal::Unspecified;
    }
}

Picture decode(std::string_view bytes) {
    GifSource source{bytes};
    GifHandle gif = open(source);
    // Some writers leave the screen size 0; the first frame then gives the size.
    std::int64_t width = gif->SWidth, height = gif->SHeight;

    Picture picture;
    // A GIF without a NETSCAPE2.0 loop extension plays once.
    picture.loopCount = 1;
    bool transparent = false;
    Bitmap canvas;
    Bitmap previous;
    FrameControl control;
    std::vector<GifPixelType> line;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (record != TERMINATE_RECORD_TYPE) {
        if (gifLibrary().DGifGetRecordType(gif.get(), &record) != GIF_OK) fail(gif->Error);
        if (record == EXTENSION_RECORD_TYPE) readExtension(gif.get(), control, picture.loopCount);
        if (record != IMAGE_DESC_RECORD_TYPE) continue;

        if (gifLibrary().DGifGetImageDesc(gif.get()) != GIF_OK) fail(gif->Error);
        const GifImageDesc descriptor = gif->Image;
        // Applies only before the canvas exists and while the screen size is not positive; a first
        // frame at left 10 with width 20 gives width 30.
        if (canvas.isEmpty() && (width <= 0 || height <= 0)) {
            width = std::int64_t(descriptor.Left) + descriptor.Width;
            height = std::int64_t(descriptor.Top) + descriptor.Height;
        }
        // Counts the frame about to be added; a 256 x 256 canvas allows 1024 frames, and the
        // 1025th fails.
        if (width * height * std::int64_t(picture.frames.size() + 1) > MaximumAnimationPixels)
            throw PictureDecodeError(PictureError::TooLarge,
                                     "GIF: more than " + std::to_string(picture.frames.size()) +
                                         " frames of " + std::to_string(width) + " x " +
                                         std::to_string(height) + " are too many pixels");
        if (descriptor.Width <= 0 || descriptor.Height <= 0 ||
            std::int64_t(descriptor.Width) * descriptor.Height > MaximumPicturePixels)
            throw PictureDecodeError(PictureError::Corrupt,
                                     "GIF: a frame of size " + std::to_string(descriptor.Width) +
                                         " x " + std::to_string(descriptor.Height));
        // Allocated once at the first frame's size; parts of later frames that fall outside it are
        // clipped.
        if (canvas.isEmpty()) canvas = allocateBitmap(width, height, "GIF");
        const ColorMapObject* colours = descriptor.ColorMap ? descriptor.ColorMap : gif->SColorMap;
        if (!colours)
            throw PictureDecodeError(PictureError::Corrupt, "GIF: a frame has no colours");

        const int transparentIndex = control.block.TransparentColor;
        // Snapshot taken before this frame is drawn and restored after it is recorded.
        if (control.block.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        line.resize(std::size_t(descriptor.Width));
        // Rows are read in stored order and placed at their display row, so interlaced frames land
        // on the right rows.
        for (const int row : storedRowOrder(descriptor.Height, descriptor.Interlace)) {
            if (gifLibrary().DGifGetLine(gif.get(), line.data(), descriptor.Width) != GIF_OK)
                fail(gif->Error);
            const std::int64_t y = std::int64_t(descriptor.Top) + row;
            // The line has already been read before it is skipped, so libgif's position stays in
            // step.
            if (y >= canvas.height()) continue;
            for (int column = 0; column < descriptor.Width; ++column) {
                const std::int64_t x = std::int64_t(descriptor.Left) + column;
                const int index = line[std::size_t(column)];
                // A transparent pixel leaves whatever the canvas already holds, so the frame
                // composes over earlier ones.
                if (x >= canvas.width() || index == transparentIndex) continue;
                std::uint8_t* pixel = canvas.pixel(int(x), int(y));
                // An index past the end of the colour map draws opaque black.
                if (index < colours->ColorCount) {
                    const GifColorType& colour = colours->Colors[index];
                    pixel[0] = colour.Red;
                    pixel[1] = colour.Green;
                    pixel[2] = colour.Blue;
                } else {
                    pixel[0] = pixel[1] = pixel[2] = 0;
                }
                pixel[3] = 255;
            }
        }

        // Clamped to the canvas, so a frame lying wholly outside it gets zero width or height.
        const int left = std::min<int>(descriptor.Left, canvas.width());
        const int top = std::min<int>(descriptor.Top, canvas.height());
        const int right = int(std::min<std::int64_t>(
            std::int64_t(descriptor.Left) + descriptor.Width, canvas.width()));
        const int bottom = int(std::min<std::int64_t>(
            std::int64_t(descriptor.Top) + descriptor.Height, canvas.height()));
        // Once set, the flag stays set: any transparent index, or any frame that does not cover
        // the whole canvas, marks every frame as having alpha.
        transparent = transparent || transparentIndex != NO_TRANSPARENT_COLOR || left > 0 ||
                      top > 0 || right < canvas.width() || bottom < canvas.height();

        PictureFrame frame;
        // The frame carries the whole canvas as composed so far; left, top, width and height give
        // the area this frame drew.
        frame.bitmap = canvas;
        frame.bitmap.setSourceBitsPerPixel(colours->BitsPerPixel);
        // DelayTime is in hundredths of a second: 1 gives 10 ms, which is below 20 and so becomes
        // 100; 5 gives 50.
        const int delay = control.block.DelayTime * 10;
        frame.delayMilliseconds = delay < ShortestDelayMilliseconds ? DelayForTooShort : delay;
        frame.disposal = disposalOf(control.block.DisposalMode);
        frame.left = left;
        frame.top = top;
        frame.width = right - left;
        frame.height = bottom - top;
        picture.frames.push_back(std::move(frame));

        // Browsers clear a disposed area to transparent rather than to the background colour.
        if (control.block.DisposalMode == DISPOSE_BACKGROUND)
            clearArea(canvas, left, top, right, bottom);
        if (control.block.DisposalMode == DISPOSE_PREVIOUS) canvas = std::move(previous);
        // Reset so that a control block applies only to the frame that follows it.
        control = FrameControl();
    }
    if (picture.frames.empty())
        throw PictureDecodeError(PictureError::Corrupt, "GIF: there is no frame");
    // Set after the last frame, so earlier frames also take on transparency found in later ones.
    for (PictureFrame& frame : picture.frames)
        frame.bitmap.setHasAlpha(transparent);
    return picture;
}

// Needs only the screen descriptor and the extensions before the first image; an error within
// those extensions ends the scan without failing.
PictureInfo readInfo(std::string_view bytes) {
    GifSource source{bytes};
    GifHandle gif = open(source);
    PictureInfo info;
    info.width = gif->SWidth;
    info.height = gif->SHeight;
    // A GIF without a global colour map is reported as 8 bits.
    info.bitsPerPixel = gif->SColorMap ? gif->SColorMap->BitsPerPixel : 8;
    // Transparency is declared in the extension before the first frame.
    GifRecordType record;
    while (gifLibrary().DGifGetRecordType(gif.get(), &record) == GIF_OK &&
           record == EXTENSION_RECORD_TYPE) {
        int function = 0;
        GifByteType* block = nullptr;
        if (gifLibrary().DGifGetExtension(gif.get(), &function, &block) != GIF_OK) break;
        while (block) {
            // A block of at least 4 bytes whose first packed byte has bit 0 set declares a
            // transparent index.
            if (function == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4 && (block[1] & 1))
                info.hasTransparency = true;
            if (gifLibrary().DGifGetExtensionNext(gif.get(), &block) != GIF_OK) block = nullptr;
        }
    }
    if (info.width <= 0 || info.height <= 0)
        throw PictureDecodeError(PictureError::Corrupt, "GIF: the screen size is 0");
    return info;
}

} // namespace

// sniff accepts data starting with GIF87a or GIF89a; decode and readInfo work as described above.
const PictureFormatDecoder gifDecoder{PictureFormat::Gif, sniff, decode, readInfo};

} // namespace tomelet
