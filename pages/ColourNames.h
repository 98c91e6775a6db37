#pragma once

#include "package/PublicationValues.h"

#include <optional>
#include <string_view>

namespace tomelet {

// A colour as scripts write it: a colour name (a text starting with a letter: "Red",
// "MoneyGreen", or a system colour such as "BtnFace" in the desktop's current palette), or
// "red,green,blue" in decimal, each 0 to 255. Nothing for any other text.
std::optional<Colour> colourFromText(std::string_view text);

} // namespace tomelet
