#pragma once

#include "package/LocalisedTexts.h"

#include <QFont>
#include <QImage>
#include <string>
#include <string_view>

class QWidget;

namespace tomelet {

class ImageCache;
struct PublicationSettings;

// What the dialogs need of the playing publication: its settings (dialog font and pictures),
// its localised texts, its pictures, and its window.
struct DialogPublication {
    const PublicationSettings& settings;
    const LocalisedTextTable& texts;
    ImageCache& images;
    // Owns the file dialogs; may be null.
    QWidget* window = nullptr;

    std::string_view text(LocalisedText id) const { return texts[static_cast<std::size_t>(id)]; }
    // The buttons of a yes-or-no question, as the dialogs take them: "Yes|No" translated.
    std::string yesNoButtons() const;
    QFont font() const;
    // The picture a dialog picture setting names (an embedded file or a disk file): null when
    // the name is empty or the picture's size or contents cannot be read, so the dialog shows
    // its built-in picture instead.
    QImage picture(std::string_view file) const;
};

} // namespace tomelet
