#include "objects/pictures/HeldPicture.h"

#include "objects/painting/KeyedPicture.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {
namespace {

bool everyPixelOpaque(const Bitmap& bitmap) {
    const std::span<const std::uint8_t> pixels = bitmap.pixels();
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        if (pixels[alpha] != 0xFF) return false;
    return true;
}

// The picture as drawing needs it. Where the bitmap's pixels can be drawn as they are, the
// image reads them in place rather than copying them: the hold keeps them alive.
QImage drawable(const Bitmap& bitmap, const PictureRequest& request) {
    if (request.opaque) return toQImage(bitmap, false);
    if (request.transparentColour != RegionColour::None && !bitmap.hasAlpha())
        return keyedPicture(bitmap, request.transparentColour);
    if (!bitmap.hasAlpha() && !everyPixelOpaque(bitmap)) return toQImage(bitmap, false);
    const auto* pixels = bitmap.pixels().data();
    return QImage(pixels, bitmap.width(), bitmap.height(), bitmap.width() * 4,
                  bitmap.hasAlpha() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
}

} // namespace

const QImage& HeldPicture::hold(const PictureRequest& request) {
    if (request_ == request) return image_;
    const std::optional<CachedImage> cached =
        images_.GetImage(request.file, nullptr, true, RegionColour::None, -1, -1, request.shownAt);
    const Bitmap* bitmap = cached ? cached->image : nullptr;
    // The new picture is held before the old one goes, so a picture asked for again at once
    // cannot be evicted in between.
    release();
    request_ = request;
    bitmap_ = bitmap;
    if (bitmap_) image_ = drawable(*bitmap_, request);
    return image_;
}

void HeldPicture::release() {
    image_ = QImage();
    if (bitmap_) images_.ReleaseImage(bitmap_);
    bitmap_ = nullptr;
    request_.reset();
}

} // namespace tomelet
