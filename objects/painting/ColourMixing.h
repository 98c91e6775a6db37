#pragma once

#include "package/PublicationValues.h"

namespace tomelet {

// Colour arithmetic of the object borders, the dialogs and the pop-ups. System colours are
// resolved to the desktop's colours first; results are plain red, green and blue.

// `share` of `first` and the rest of `second`, per channel rounded to nearest: a percentage
// when `share` is below 100, per mille from 100 on (so 100 is a tenth, 500 a half); `share`
// is held to 0..1000.
Colour blendColours(Colour first, Colour second, int share);

// `amount` added to every channel, each held to 0..255; a negative amount darkens.
Colour lightenColour(Colour colour, int amount);

// A pixel of colour `paint` laid with `alpha` (0..255) over a pixel of colour `under`. Alpha is
// taken out of 256, so from 128 on it is raised by one and 255 covers fully.
Colour blendPixel(Colour under, Colour paint, int alpha);

} // namespace tomelet
