#pragma once

#include <QImage>
#include <string_view>

namespace tomelet {

class ImageCache;

// The picture a publication names (an embedded file or a disk file), through the image cache:
// null when the name is empty or the picture's size or contents cannot be read.
QImage publicationPicture(ImageCache& images, std::string_view file);

} // namespace tomelet
