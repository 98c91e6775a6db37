#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// TrackBarSetMin and TrackBarSetMax, for track bars.
const ObjectCommandFamily& trackBarCommands();

} // namespace tomelet
