#include "windows/DialogPublication.h"

#include "windows/DialogFont.h"
#include "windows/PublicationPicture.h"

namespace tomelet {

QFont DialogPublication::font() const {
    return dialogFont(settings);
}

QImage DialogPublication::picture(std::string_view file) const {
    return publicationPicture(images, file);
}

} // namespace tomelet
