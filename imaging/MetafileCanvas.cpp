/*
 * Sets up a cairo drawing context over a newly allocated bitmap so a metafile player can draw into
 * it, then hands that bitmap back as straight RGBA. The constructor checks the frame, wraps the
 * bitmap's own pixels in an ARGB32 image surface, and maps the frame onto the whole canvas.
 * takeBitmap releases cairo before it rewrites the pixels, so it must be the last call on a
 * canvas. boundCanvasSize shrinks a requested size before any canvas is made.
 */
#include "imaging/MetafileCanvas.h"

#include "imaging/MetafileLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tomelet {

MetafileCanvas::MetafileCanvas(int width, int height, const MetafileFrame& frame,
                               std::string_view formatName)
    : bitmap_(allocateBitmap(width, height, formatName)) {
    const std::string name(formatName);
    // A NaN or infinite edge, or a zero or negative extent, would give the scale below a division
    // by zero or a transform that is not finite.
    if (!(std::isfinite(frame.left) && std::isfinite(frame.top) && std::isfinite(frame.width) &&
          std::isfinite(frame.height) && frame.width > 0 && frame.height > 0))
        throw PictureDecodeError(PictureError::Corrupt, name + ": the frame has no area");
    // Cairo's ARGB32 rows are four bytes a pixel, as the bitmap's are: it draws straight into
    // the bitmap's pixels, which takeBitmap then turns from premultiplied BGRA into RGBA.
    surface_ = loaded().cairo_image_surface_create_for_data(
        bitmap_.pixels().data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    // The failed surface is still destroyed, and surface_ is cleared so the destructor does not
    // destroy it a second time.
    if (loaded().cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        loaded().cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw PictureDecodeError(PictureError::TooLarge, name + ": no canvas of " +
                                                             std::to_string(width) + " x " +
                                                             std::to_string(height));
    }
    context_ = loaded().cairo_create(surface_);
    // With the translate applied after the scale, a point is first shifted by the frame's origin
    // and then scaled. For a frame left of 100 and width 200 on a 400-pixel canvas, x 100 lands on
    // pixel 0 and x 300 on pixel 400.
    loaded().cairo_scale(context_, width / frame.width, height / frame.height);
    loaded().cairo_translate(context_, -frame.left, -frame.top);
}

// Both pointers are null after takeBitmap, so a canvas that has given up its bitmap frees nothing
// twice.
MetafileCanvas::~MetafileCanvas() {
    if (context_) loaded().cairo_destroy(context_);
    if (surface_) loaded().cairo_surface_destroy(surface_);
}

Bitmap MetafileCanvas::takeBitmap() {
    // The flush lands cairo's pending drawing in the pixels before they are read. The surface is
    // then destroyed so it no longer refers to memory that is about to be moved out.
    loaded().cairo_surface_flush(surface_);
    loaded().cairo_destroy(context_);
    context_ = nullptr;
    loaded().cairo_surface_destroy(surface_);
    surface_ = nullptr;
    for (int y = 0; y < bitmap_.height(); ++y) {
        std::uint8_t* pixel = bitmap_.row(y);
        for (int x = 0; x < bitmap_.width(); ++x, pixel += 4) {
            std::uint32_t argb;
            // The pixel is read as one native-endian word because cairo's ARGB32 keeps alpha in
            // the high byte whatever the byte order.
            std::memcpy(&argb, pixel, 4);
            const std::uint32_t alpha = argb >> 24;
            std::uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
            // The unpremultiply rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Alpha 0 and 255 need no division, and the min clamps any channel that exceeds
            // its alpha.
            if (alpha != 0 && alpha != 255) {
                red = std::min<std::uint32_t>(255, (red * 255 + alpha / 2) / alpha);
                green = std::min<std::uint32_t>(255, (green * 255 + alpha / 2) / alpha);
                blue = std::min<std::uint32_t>(255, (blue * 255 + alpha / 2) / alpha);
            }
            pixel[0] = std::uint8_t(red);
            pixel[1] = std::uint8_t(green);
            pixel[2] = std::uint8_t(blue);
            pixel[3] = std::uint8_t(alpha);
        }
    }
    bitmap_.setHasAlpha(true);
    bitmap_.setSourceBitsPerPixel(32);
    return std::move(bitmap_);
}

void boundCanvasSize(const MetafileWork& work, int& width, int& height) {
    const std::int64_t records = std::max<std::int64_t>(1, work.drawingRecords);
    const std::int64_t pixels = std::int64_t(width) * height;
    // For example, 1000 records on 2000 x 2000 cost 4e9, which is within the limit, so the size is
    // kept.
    if (records * pixels <= MostMetafilePixelWork) return;
    // The per-record budget is divided in integers first. For 10000 records at 4000 x 4000, that
    // gives sqrt(429496 / 1.6e7) ≈ 0.164, which yields 655 x 655. The shape is kept, and each side
    // is at least 1.
    const double scale = std::sqrt(double(MostMetafilePixelWork / records) / double(pixels));
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
}

} // namespace tomelet
