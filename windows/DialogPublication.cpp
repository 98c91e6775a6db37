#include "windows/DialogPublication.h"

#include "package/imagecache/ImageCache.h"
#include "platform/qt/QtBitmap.h"
#include "windows/DialogFont.h"

namespace tomelet {

QFont DialogPublication::font() const {
    return dialogFont(settings);
}

QImage DialogPublication::picture(std::string_view file) const {
    if (file.empty()) return {};
    const std::optional<PictureSize> size = images.ImageInfo(file);
    if (!size || size->width <= 0 || size->height <= 0) return {};
    const std::optional<CachedImage> cached =
        images.GetImage(file, nullptr, false, RegionColour::None, -1, -1);
    if (!cached || !cached->image) return {};
    return toQImage(*cached->image);
}

} // namespace tomelet
