#pragma once

#include "package/PublicationValues.h"

#include <vector>

namespace tomelet {

// The colours of a banded gradient's one-pixel bands, from `from` (the first band) toward
// `to`. Every channel moves by the same step, the largest channel difference divided by the
// band count, so a channel with a smaller difference arrives early and then swings within one
// step of its end value. Equal colours give every band `from`.
std::vector<Colour> gradientBands(Colour from, Colour to, int bandCount);

} // namespace tomelet
