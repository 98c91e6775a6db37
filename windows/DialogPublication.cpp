/*
 * Implements the DialogPublication helpers by passing its settings and image cache to the shared
 * font and picture functions.
 */
#include "windows/DialogPublication.h"

#include "windows/DialogFont.h"
#include "windows/PublicationPicture.h"

namespace tomelet {

QFont DialogPublication::font() const {
    return dialogFont(settings);
}

// The two texts are joined by "|", the separator the query dialog splits its buttons on.
std::string DialogPublication::yesNoButtons() const {
    return std::string(text(LocalisedText::Yes)) + "|" + std::string(text(LocalisedText::No));
}

QImage DialogPublication::picture(std::string_view file) const {
    return publicationPicture(images, file);
}

} // namespace tomelet
