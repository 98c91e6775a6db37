#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// The MediaPlayer commands, for media player objects.
const ObjectCommandFamily& mediaPlayerCommands();

} // namespace tomelet
