/*
 * Loads a picture named by the publication from the image cache as a QImage, checking its recorded
 * size before fetching its contents.
 */
#include "windows/PublicationPicture.h"

#include "package/imagecache/ImageCache.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

QImage publicationPicture(ImageCache& images, std::string_view file) {
    if (file.empty()) return {};
    const std::optional<PictureSize> size = images.ImageInfo(file);
    // A zero or negative recorded size counts as unreadable.
    if (!size || size->width <= 0 || size->height <= 0) return {};
    const std::optional<CachedImage> cached =
        images.GetImage(file, nullptr, false, RegionColour::None, -1, -1);
    if (!cached || !cached->image) return {};
    return toQImage(*cached->image);
}

} // namespace tomelet
