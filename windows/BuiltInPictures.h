#pragma once

#include <QImage>

namespace tomelet {

// The player's own 32 x 32 pictures of its dialogs, with transparent surroundings.
enum class BuiltInPicture { Alert, Ask, Padlock };

QImage builtInPicture(BuiltInPicture picture);

} // namespace tomelet
