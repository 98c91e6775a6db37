#pragma once

// Drawing a metafile: the canvas both metafile players draw on, the limits of the work a
// metafile may cost, and the two players. Internal to imaging/.
#include "imaging/PictureFormatDecoder.h"

#include <cstdint>
#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace tomelet {

// A metafile's picture frame in its player's own coordinates (libwmf's device units for a
// WMF, the reference device's pixels for an EMF): what is drawn onto the bitmap.
struct MetafileFrame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// What a metafile's records cost to play, counted before any library sees them.
struct MetafileWork {
    // Records that draw (fill, stroke, text, bitmaps): each may cover the whole canvas.
    std::int64_t drawingRecords = 0;
};

// Limits on what a metafile may ask of its player, refused with a PictureDecodeError before
// the bytes are handed to a library.
inline constexpr std::size_t MostMetafileBytes = std::size_t(64) << 20;
inline constexpr std::int64_t MostMetafileRecords = 1 << 20;
inline constexpr std::int64_t MostMetafilePoints = std::int64_t(1) << 22;
inline constexpr std::int64_t MostMetafileObjects = 1 << 16;
// Device contexts saved and not yet restored: the libraries copy their stacks in ways that
// cost the square of the depth.
inline constexpr std::int64_t MostSavedStates = 1024;
// The pixels of all the bitmaps a metafile carries, decoded.
inline constexpr std::int64_t MostMetafileBitmapPixels = std::int64_t(1) << 26;
// Drawing records times the canvas's pixels: beyond it the metafile is drawn on a smaller
// canvas and enlarged, so a file of many records covering a huge canvas costs at most about
// this many pixel writes (seconds) instead of hours. Ordinary clip art (thousands of records
// on a page-sized canvas) stays well within it.
inline constexpr std::int64_t MostMetafilePixelWork = std::int64_t(1) << 32;

// A transparent ARGB canvas of width x height (within MaximumPicturePixels) that cairo draws
// on, mapping `frame` onto the whole canvas.
class MetafileCanvas {
public:
    MetafileCanvas(int width, int height, const MetafileFrame& frame, std::string_view formatName);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    cairo_t* context() const { return context_; }
    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }

    // The picture drawn: straight (not premultiplied) RGBA with alpha, the canvas given up.
    Bitmap takeBitmap();

private:
    Bitmap bitmap_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
};

// The size a metafile is drawn at so its work stays within MostMetafilePixelWork: width x
// height, or the same shape shrunk.
void boundCanvasSize(const MetafileWork& work, int& width, int& height);

// The pictures of a WMF and an EMF drawn at width x height (each positive, within
// MaximumPicturePixels), the frame its header gives filling the bitmap; outside the drawing
// the bitmap is transparent. Throw PictureDecodeError (or std::bad_alloc).
Bitmap drawWmf(std::string_view bytes, int width, int height);
Bitmap drawEmf(std::string_view bytes, int width, int height);

} // namespace tomelet
