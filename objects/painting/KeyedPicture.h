#pragma once

#include "package/PublicationValues.h"
#include "package/imagecache/ImageCache.h"

#include <QImage>
#include <string>

namespace tomelet {

// `bitmap` with the pixels of its transparent colour (a colour, RegionColour::Own for its
// bottom-left pixel, RegionColour::None for none) made clear; a picture with an alpha channel
// keeps its own.
QImage keyedPicture(const Bitmap& bitmap, Colour transparentColour);

// The picture `file` from the cache, keyed as keyedPicture does. Null when it cannot be loaded.
QImage loadKeyedPicture(ImageCache& images, const std::string& file, Colour transparentColour);

} // namespace tomelet
