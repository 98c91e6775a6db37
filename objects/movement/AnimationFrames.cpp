#include "objects/movement/AnimationFrames.h"

#include "imaging/LoadPicture.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

AnimationFrames decodeAnimationFrames(std::string_view bytes, std::string_view name) {
    PictureResult result = loadPicture(bytes, name);
    if (!result.succeeded()) return {};
    std::vector<PictureFrame>& decoded = result.picture.frames;
    // The frames of icons and cursors are the same picture in several sizes, not a film.
    if (result.picture.format != PictureFormat::Gif) decoded.resize(1);
    AnimationFrames frames;
    frames.images.reserve(decoded.size());
    frames.delaysMilliseconds.reserve(decoded.size());
    for (PictureFrame& frame : decoded) {
        // Premultiplied, the form Qt draws fastest; each decoded frame goes as soon as it is
        // converted, so the animation is never held twice over.
        frames.images.push_back(
            toQImage(frame.bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        frames.delaysMilliseconds.push_back(frame.delayMilliseconds);
        frame.bitmap = Bitmap();
    }
    return frames;
}

} // namespace tomelet
