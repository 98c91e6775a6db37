#pragma once

#include "package/PublicationValues.h"

#include <optional>
#include <string_view>

namespace tomelet {

// A system colour as publications store it: the flag in the top byte (any negative value
// counts), the desktop colour's Windows index in the lowest byte.
inline constexpr Colour SystemColourFlag = Colour(0xFF000000u);
inline constexpr Colour ActiveBorderColour = SystemColourFlag | 10;
inline constexpr Colour ButtonFaceColour = SystemColourFlag | 15;
inline constexpr Colour ButtonShadowColour = SystemColourFlag | 16;
inline constexpr Colour ButtonHighlightColour = SystemColourFlag | 20;

// The red, green and blue of a colour: a system colour becomes the desktop's current colour
// of its index (black for an unknown index); other colours lose the bits above the three bytes.
Colour rgbColour(Colour colour);

// A colour as scripts write it: a colour name (a text starting with a letter: "Red",
// "MoneyGreen", or a system colour such as "BtnFace" in the desktop's current palette), or
// "red,green,blue" in decimal, each 0 to 255. Nothing for any other text.
std::optional<Colour> colourFromText(std::string_view text);

// The name scripts read for a colour ("Red", "BtnFace"): a standard colour's or a system
// colour's name; nothing for any other colour.
std::optional<std::string_view> colourName(Colour colour);

} // namespace tomelet
